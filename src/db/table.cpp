// The table store over SQLite. See table.h for the contract and docs/table-format.md for the
// file format.
#include "db/table.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <list>
#include <map>
#include <set>
#include <unordered_map>

namespace fs = std::filesystem;

namespace tarvo::db {

// ---------------------------------------------------------------------------------------------
// small helpers

namespace {

std::string upper(std::string_view s)
{
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

std::string quoteId(std::string_view id)
{
    std::string s = "\"";
    for (char c : id) {
        if (c == '"') s += '"';
        s += c;
    }
    return s + "\"";
}

// Number of code points of valid UTF-8; -1 when the text is not valid UTF-8.
long utf8Length(std::string_view s)
{
    long n = 0;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t len;
        std::uint32_t cp;
        if (c < 0x80) { len = 1; cp = c; }
        else if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; }
        else return -1;
        if (i + len > s.size()) return -1;
        for (std::size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return -1;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return -1;
        i += len;
        ++n;
    }
    return n;
}

// The first `count` code points of valid UTF-8.
std::string utf8Cut(std::string_view s, long count)
{
    std::size_t i = 0;
    for (long n = 0; n < count && i < s.size(); ++n) {
        const auto c = static_cast<unsigned char>(s[i]);
        i += c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
    }
    return std::string(s.substr(0, std::min(i, s.size())));
}

void dropTrailingBlanks(std::string& s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
}

bool isDigits(std::string_view s, std::size_t pos, std::size_t n)
{
    for (std::size_t i = pos; i < pos + n; ++i)
        if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
    return true;
}

int num(std::string_view s, std::size_t pos, std::size_t n)
{
    int v = 0;
    for (std::size_t i = pos; i < pos + n; ++i) v = v * 10 + (s[i] - '0');
    return v;
}

bool validDate(std::string_view s)
{
    if (s.size() != 10 || s[4] != '-' || s[7] != '-' || !isDigits(s, 0, 4) || !isDigits(s, 5, 2) || !isDigits(s, 8, 2))
        return false;
    const int m = num(s, 5, 2), d = num(s, 8, 2);
    return m >= 1 && m <= 12 && d >= 1 && d <= 31;
}

// "YYYY-MM-DD HH:MM:SS.mmm"; "YYYY-MM-DD HH:MM:SS" is completed with ".000".
std::optional<std::string> normalTimestamp(std::string_view s)
{
    std::string t(s);
    if (t.size() == 19) t += ".000";
    if (t.size() != 23 || !validDate(std::string_view(t).substr(0, 10)) || t[10] != ' ' || t[13] != ':' ||
        t[16] != ':' || t[19] != '.' || !isDigits(t, 11, 2) || !isDigits(t, 14, 2) || !isDigits(t, 17, 2) ||
        !isDigits(t, 20, 3))
        return std::nullopt;
    if (num(t, 11, 2) > 23 || num(t, 14, 2) > 59 || num(t, 17, 2) > 59) return std::nullopt;
    return t;
}

std::optional<std::int64_t> parseInteger(std::string_view s)
{
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    bool neg = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        neg = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || s.size() > 18) return std::nullopt;
    std::int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return neg ? -v : v;
}

std::string kindName(Value::Kind k)
{
    switch (k) {
    case Value::Kind::Null: return "null";
    case Value::Kind::Text: return "text";
    case Value::Kind::Integer: return "integer";
    case Value::Kind::Currency: return "money";
    }
    return "?";
}

[[noreturn]] void fieldError(std::string_view table, std::string_view field, const std::string& what)
{
    throw DbError("Table " + std::string(table) + ", field " + std::string(field) + ": " + what);
}

// The value as it is stored in a field of the given type: checked and converted.
// `forKey`: a look-up value (no width check, since a longer key simply matches nothing).
Value storedValue(std::string_view table, const FieldDef& f, const Value& v, const WriteOptions& opt, bool forKey)
{
    if (v.isNull()) return v;
    switch (f.type) {
    case FieldType::Alpha:
    case FieldType::Memo: {
        if (v.kind() != Value::Kind::Text)
            fieldError(table, f.name, "a " + kindName(v.kind()) + " value cannot be stored in a text field");
        std::string s = v.text();
        const long len = utf8Length(s);
        if (len < 0) fieldError(table, f.name, "the text is not valid UTF-8");
        if (f.type == FieldType::Alpha) {
            dropTrailingBlanks(s);
            const long n = utf8Length(s);
            if (!forKey && n > f.width) {
                if (!opt.cutLongText)
                    fieldError(table, f.name,
                               "the value \"" + s + "\" has " + std::to_string(n) + " characters, at most " +
                                   std::to_string(f.width) + " are allowed");
                s = utf8Cut(s, f.width);
                dropTrailingBlanks(s);
            }
        }
        if (s.empty()) return Value();   // an empty text is a blank (null) field
        return Value(std::move(s));
    }
    case FieldType::Short: {
        std::int64_t n;
        if (v.kind() == Value::Kind::Integer) n = v.integer();
        else if (v.kind() == Value::Kind::Text) {
            auto p = parseInteger(v.text());
            if (!p) fieldError(table, f.name, "\"" + v.text() + "\" is not a whole number");
            n = *p;
        } else fieldError(table, f.name, "a money value cannot be stored in a 16-bit integer field");
        if (n < -32768 || n > 32767)
            fieldError(table, f.name, std::to_string(n) + " is outside the 16-bit range -32768..32767");
        return Value(n);
    }
    case FieldType::Currency: {
        if (v.kind() == Value::Kind::Currency) return v;
        if (v.kind() == Value::Kind::Integer) {
            if (v.integer() > 922337203685477 || v.integer() < -922337203685477)
                fieldError(table, f.name, "amount out of range");
            return Value(Money::fromUnits(v.integer()));
        }
        auto m = Money::parse(v.text());
        if (!m) fieldError(table, f.name, "\"" + v.text() + "\" is not an amount with at most four decimals");
        return Value(*m);
    }
    case FieldType::Timestamp: {
        if (v.kind() != Value::Kind::Text) fieldError(table, f.name, "a timestamp must be text");
        auto t = normalTimestamp(v.text());
        if (!t) fieldError(table, f.name, "\"" + v.text() + "\" is not a timestamp YYYY-MM-DD HH:MM:SS.mmm");
        return Value(*t);
    }
    case FieldType::Date: {
        if (v.kind() != Value::Kind::Text) fieldError(table, f.name, "a date must be text");
        if (!validDate(v.text())) fieldError(table, f.name, "\"" + v.text() + "\" is not a date YYYY-MM-DD");
        return v;
    }
    }
    return v;
}

void bindValue(sqlite3_stmt* st, int i, const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Null: sqlite3_bind_null(st, i); break;
    case Value::Kind::Text:
        sqlite3_bind_text(st, i, v.text().data(), static_cast<int>(v.text().size()), SQLITE_TRANSIENT);
        break;
    case Value::Kind::Integer: sqlite3_bind_int64(st, i, v.integer()); break;
    case Value::Kind::Currency: sqlite3_bind_double(st, i, v.money().toStored()); break;
    }
}

std::string columnText(sqlite3_stmt* st, int i)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(st, i))) : std::string();
}

// A column of a table read by its field type.
Value readField(std::string_view table, const FieldDef& f, sqlite3_stmt* st, int i)
{
    const int t = sqlite3_column_type(st, i);
    if (t == SQLITE_NULL) return Value();
    switch (f.type) {
    case FieldType::Short:
        if (t == SQLITE_INTEGER) return Value(sqlite3_column_int64(st, i));
        if (auto n = parseInteger(columnText(st, i))) return Value(*n);
        fieldError(table, f.name, "stored value is not a whole number");
    case FieldType::Currency: {
        if (t == SQLITE_INTEGER) {
            const std::int64_t n = sqlite3_column_int64(st, i);
            if (n > 922337203685477 || n < -922337203685477) fieldError(table, f.name, "stored amount out of range");
            return Value(Money::fromUnits(n));
        }
        if (t == SQLITE_FLOAT) {
            if (auto m = Money::fromStored(sqlite3_column_double(st, i))) return Value(*m);
            fieldError(table, f.name, "stored amount out of range");
        }
        if (auto m = Money::parseRounded(columnText(st, i), Rounding::HalfUp)) return Value(*m);
        fieldError(table, f.name, "stored value is not an amount");
    }
    default: return Value(columnText(st, i));
    }
}

[[noreturn]] void sqlError(sqlite3* db, const std::string& context)
{
    throw DbError(context + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator==(const FileId&) const = default;
};

std::optional<FileId> fileId(const fs::path& p)
{
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

bool hasDbExtension(const fs::path& p)
{
    return upper(p.extension().string()) == ".DB";
}

} // namespace

// ---------------------------------------------------------------------------------------------
// handles

namespace detail {

// The structure of one table as found in a file, ready for reading and writing.
struct FileTable {
    std::string schema;   // "main" or the attach name
    TableDef def;
    std::shared_ptr<const std::vector<std::string>> names;
    std::string selectList;   // rowid, "f1", "f2", ...
    std::string from;         // "schema"."TABLE"
    // SQL of the common reads (equal range / lower bound on an index, no filter), by shape
    mutable std::unordered_map<std::string, std::string> sqlCache;
};

struct Handle {
    sqlite3* db = nullptr;
    FileId id;
    std::string path;    // the table file of a one-file handle
    std::string label;   // for messages
    bool readOnly = false;
    std::unordered_map<std::string, sqlite3_stmt*> stmts;
    std::map<std::string, std::shared_ptr<FileTable>> tables;   // by upper table name
    std::map<std::string, std::string> schemaOf;                // upper table name -> schema
    bool inTransaction = false;
    bool prepareFailed = false;   // the last prepare failed (a restructured file, for instance)

    ~Handle()
    {
        for (auto& [sql, st] : stmts) sqlite3_finalize(st);
        if (db) sqlite3_close_v2(db);
    }

    sqlite3_stmt* prepare(const std::string& sql)
    {
        auto it = stmts.find(sql);
        if (it != stmts.end()) {
            sqlite3_reset(it->second);
            sqlite3_clear_bindings(it->second);
            return it->second;
        }
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr) !=
            SQLITE_OK) {
            prepareFailed = true;
            sqlError(db, label);
        }
        if (stmts.size() > 64) {
            for (auto& [s, p] : stmts) sqlite3_finalize(p);
            stmts.clear();
        }
        stmts.emplace(sql, st);
        return st;
    }

    void exec(const std::string& sql)
    {
        char* err = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::string msg = err ? err : sqlite3_errmsg(db);
            sqlite3_free(err);
            throw DbError(label + ": " + msg);
        }
    }
};

std::shared_ptr<Handle> openHandle(const fs::path& file, bool readOnly, int busyMs, const std::string& label)
{
    auto h = std::make_shared<Handle>();
    h->label = label;
    h->readOnly = readOnly;
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &h->db, flags, nullptr) != SQLITE_OK) {
        std::string msg = h->db ? sqlite3_errmsg(h->db) : "out of memory";
        throw DbError(label + ": cannot open " + file.string() + ": " + msg);
    }
    sqlite3_extended_result_codes(h->db, 1);
    sqlite3_busy_timeout(h->db, busyMs);
    if (!readOnly) h->exec("PRAGMA journal_mode=DELETE");
    if (auto id = fileId(file)) h->id = *id;
    h->path = file.string();
    return h;
}

// Reads the structure of the table `name` in `schema` of an open handle.
TableDef loadStructure(sqlite3* db, const std::string& schema, const std::string& name, const std::string& label)
{
    TableDef def;
    sqlite3_stmt* st = nullptr;
    // the real spelling of the table name
    std::string q = "SELECT name FROM " + quoteId(schema) + ".sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";
    if (sqlite3_prepare_v2(db, q.c_str(), -1, &st, nullptr) != SQLITE_OK) sqlError(db, label);
    std::vector<std::string> tables;
    while (sqlite3_step(st) == SQLITE_ROW) tables.push_back(columnText(st, 0));
    sqlite3_finalize(st);
    for (const std::string& t : tables)
        if (upper(t) == upper(name)) def.name = t;
    if (def.name.empty()) {
        if (tables.size() == 1 && name.empty()) def.name = tables[0];
        else throw DbError(label + ": the file holds no table " + name);
    }

    q = "PRAGMA " + quoteId(schema) + ".table_info(" + quoteId(def.name) + ")";
    if (sqlite3_prepare_v2(db, q.c_str(), -1, &st, nullptr) != SQLITE_OK) sqlError(db, label);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const std::string field = columnText(st, 1), type = columnText(st, 2);
        auto f = parseDeclaredType(field, type);
        if (!f) {
            sqlite3_finalize(st);
            throw DbError("Table " + def.name + ", field " + field + ": \"" + type + "\" is not a type of the table format");
        }
        def.fields.push_back(*f);
    }
    sqlite3_finalize(st);

    q = "SELECT name FROM " + quoteId(schema) + ".sqlite_master WHERE type='index' AND sql IS NOT NULL AND tbl_name=? ORDER BY rowid";
    if (sqlite3_prepare_v2(db, q.c_str(), -1, &st, nullptr) != SQLITE_OK) sqlError(db, label);
    sqlite3_bind_text(st, 1, def.name.c_str(), -1, SQLITE_TRANSIENT);
    std::vector<std::string> indexNames;
    while (sqlite3_step(st) == SQLITE_ROW) indexNames.push_back(columnText(st, 0));
    sqlite3_finalize(st);
    std::set<std::string> uniques;
    q = "PRAGMA " + quoteId(schema) + ".index_list(" + quoteId(def.name) + ")";
    if (sqlite3_prepare_v2(db, q.c_str(), -1, &st, nullptr) != SQLITE_OK) sqlError(db, label);
    while (sqlite3_step(st) == SQLITE_ROW)
        if (sqlite3_column_int(st, 2)) uniques.insert(columnText(st, 1));
    sqlite3_finalize(st);
    for (const std::string& ixName : indexNames) {
        IndexDef ix;
        ix.name = ixName;
        ix.unique = uniques.count(ixName) > 0;
        q = "PRAGMA " + quoteId(schema) + ".index_xinfo(" + quoteId(ixName) + ")";
        if (sqlite3_prepare_v2(db, q.c_str(), -1, &st, nullptr) != SQLITE_OK) sqlError(db, label);
        while (sqlite3_step(st) == SQLITE_ROW) {
            if (!sqlite3_column_int(st, 5)) continue;   // not a key column
            ix.fields.push_back({columnText(st, 2), sqlite3_column_int(st, 3) != 0});
        }
        sqlite3_finalize(st);
        if (ix.name == "PK") def.indexes.insert(def.indexes.begin(), std::move(ix));
        else def.indexes.push_back(std::move(ix));
    }
    return def;
}

// Structures of table files already read, by the file's identity, size and modification time
// and the table name, so that a file opened again is not asked for its structure again. A file
// that is restructured or replaced has another key. Per thread, as connections are.
class StructureCache {
public:
    static constexpr std::size_t kMax = 1024;

    static std::optional<std::string> keyOf(const Handle& h, const std::string& table)
    {
        struct stat st {};
        if (h.path.empty() || ::stat(h.path.c_str(), &st) != 0) return std::nullopt;
        if (st.st_dev != h.id.dev || st.st_ino != h.id.ino) return std::nullopt;
        return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" +
               std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + ":" + table;
    }

    std::shared_ptr<FileTable> find(const std::string& key) const
    {
        auto it = items_.find(key);
        return it == items_.end() ? nullptr : it->second;
    }

    void put(const std::string& key, std::shared_ptr<FileTable> ft)
    {
        if (items_.size() >= kMax) items_.clear();   // rare: start over rather than keep an order
        items_[key] = std::move(ft);
    }

private:
    std::unordered_map<std::string, std::shared_ptr<FileTable>> items_;
};

StructureCache& structureCache()
{
    thread_local StructureCache cache;
    return cache;
}

std::shared_ptr<FileTable> fileTable(Handle& h, std::string_view tableName)
{
    const std::string key = upper(tableName);
    auto it = h.tables.find(key);
    if (it != h.tables.end()) return it->second;
    auto sc = h.schemaOf.find(key);
    const std::string schema = sc == h.schemaOf.end() ? "main" : sc->second;
    std::optional<std::string> cacheKey;
    if (schema == "main" && h.schemaOf.empty()) {
        cacheKey = StructureCache::keyOf(h, key);
        if (cacheKey) {
            if (auto known = structureCache().find(*cacheKey)) {
                h.tables.emplace(key, known);
                return known;
            }
        }
    }
    auto ft = std::make_shared<FileTable>();
    ft->schema = schema;
    ft->def = loadStructure(h.db, schema, std::string(tableName), h.label);
    auto names = std::make_shared<std::vector<std::string>>();
    ft->selectList = "rowid";
    for (const FieldDef& f : ft->def.fields) {
        names->push_back(f.name);
        ft->selectList += ", " + quoteId(f.name);
    }
    ft->names = std::move(names);
    ft->from = quoteId(schema) + "." + quoteId(ft->def.name);
    h.tables.emplace(key, ft);
    if (cacheKey) structureCache().put(*cacheKey, ft);
    return ft;
}

// Handles that a connection let go of when it was closed or bound to another folder. The viewer
// re-binds its catalogue and CD connections on every vehicle, often to the same folder; taking
// the handle back from here spares opening the file, reading its structure and preparing its
// statements again. An idle handle holds no lock and no transaction, like a cached one; a file
// replaced in the meantime has another identity and its handle is dropped.
class IdleHandles {
public:
    static constexpr std::size_t kMax = 64;   // bounds the files kept open

    void put(const std::string& key, std::shared_ptr<Handle> h)
    {
        if (!h || h->inTransaction || h.use_count() > 1) return;   // still in use elsewhere
        items_.emplace_front(key, std::move(h));
        while (items_.size() > kMax) items_.pop_back();
    }

    std::shared_ptr<Handle> take(const std::string& key, const FileId& id)
    {
        for (auto it = items_.begin(); it != items_.end(); ++it) {
            if (it->first != key) continue;
            std::shared_ptr<Handle> h = std::move(it->second);
            items_.erase(it);
            if (h->id == id) return h;
            return nullptr;   // the file was replaced: the handle is closed here
        }
        return nullptr;
    }

private:
    std::list<std::pair<std::string, std::shared_ptr<Handle>>> items_;
};

// Per thread, as connections are.
IdleHandles& idleHandles()
{
    thread_local IdleHandles pool;
    return pool;
}

struct DatabaseState {
    std::string name;
    Access access = Access::ReadWrite;
    fs::path folder;
    bool open = false;
    int busyMs = Database::kDefaultBusyTimeoutMs;
    std::list<std::pair<std::string, std::shared_ptr<Handle>>> handles;   // most recent first
    std::unordered_map<std::string, fs::path> files;                      // upper name -> file

    // Handles go to the idle pool (key: file and access) unless a transaction still holds them.
    std::string poolKey(const std::string& file) const
    {
        return (access == Access::ReadOnly ? "r:" : "w:") + file;
    }
    void dropHandles()
    {
        for (auto& [file, h] : handles) idleHandles().put(poolKey(file), std::move(h));
        handles.clear();
        files.clear();
    }

    std::string label(std::string_view table) const { return "Table " + std::string(table); }

    // The file of a table, with its current identity.
    std::pair<fs::path, FileId> resolve(std::string_view table)
    {
        if (!open) throw DbError("Table " + std::string(table) + ": the connection " + name + " is not bound to a folder");
        const std::string key = upper(table);
        auto it = files.find(key);
        if (it != files.end()) {
            if (auto id = fileId(it->second)) return {it->second, *id};
            files.erase(it);
        }
        auto f = findTableFile(folder, table);
        if (!f) throw DbError("Table " + std::string(table) + " not found in " + folder.string());
        auto id = fileId(*f);
        if (!id) throw DbError("Table " + std::string(table) + " not found in " + folder.string());
        files[key] = *f;
        return {*f, *id};
    }

    std::shared_ptr<Handle> handleFor(std::string_view table)
    {
        auto [file, id] = resolve(table);
        const std::string key = file.string();
        for (auto it = handles.begin(); it != handles.end(); ++it) {
            if (it->first != key) continue;
            if (it->second->id == id) {
                if (it != handles.begin()) handles.splice(handles.begin(), handles, it);
                return handles.front().second;
            }
            handles.erase(it);   // the file was replaced
            break;
        }
        auto h = idleHandles().take(poolKey(key), id);
        if (h) {
            sqlite3_busy_timeout(h->db, busyMs);
        } else {
            h = openHandle(file, access == Access::ReadOnly, busyMs, label(table));
            h->id = id;
        }
        handles.emplace_front(key, h);
        while (handles.size() > Database::kHandleCacheSize) handles.pop_back();
        return h;
    }

    void forget(const std::shared_ptr<Handle>& h)
    {
        handles.remove_if([&](const auto& p) { return p.second == h; });
    }
};

} // namespace detail

// ---------------------------------------------------------------------------------------------
// Value and Record

const std::string& Value::text() const
{
    static const std::string empty;
    if (kind_ == Kind::Null) return empty;
    if (kind_ != Kind::Text) throw DbError("value is " + kindName(kind_) + ", not text");
    return text_;
}

std::int64_t Value::integer() const
{
    if (kind_ == Kind::Null) return 0;
    if (kind_ != Kind::Integer) throw DbError("value is " + kindName(kind_) + ", not an integer");
    return int_;
}

Money Value::money() const
{
    if (kind_ == Kind::Null) return Money();
    if (kind_ == Kind::Integer) return Money::fromUnits(int_);
    if (kind_ != Kind::Currency) throw DbError("value is " + kindName(kind_) + ", not money");
    return Money::fromRaw(int_);
}

std::string Value::toString() const
{
    switch (kind_) {
    case Kind::Null: return {};
    case Kind::Text: return text_;
    case Kind::Integer: return std::to_string(int_);
    case Kind::Currency: return Money::fromRaw(int_).toString();
    }
    return {};
}

Record::Record(std::shared_ptr<const std::vector<std::string>> names, std::vector<Value> values, std::int64_t rowId)
    : names_(std::move(names)), values_(std::move(values)), rowId_(rowId)
{
}

bool Record::has(std::string_view field) const
{
    if (!names_) return false;
    return std::find(names_->begin(), names_->end(), field) != names_->end();
}

const Value& Record::value(std::string_view field) const
{
    if (names_)
        for (std::size_t i = 0; i < names_->size(); ++i)
            if ((*names_)[i] == field) return values_[i];
    throw DbError("the record has no field " + std::string(field));
}

std::string Record::text(std::string_view field) const { return value(field).toString(); }
std::int64_t Record::integer(std::string_view field) const { return value(field).integer(); }
Money Record::money(std::string_view field) const { return value(field).money(); }

// ---------------------------------------------------------------------------------------------
// SQL building for table reads

namespace {

struct Built {
    std::string sql;
    std::vector<Value> params;
};

const FieldDef& needField(const detail::FileTable& ft, std::string_view name)
{
    const FieldDef* f = ft.def.field(name);
    if (!f) throw DbError("Table " + ft.def.name + " has no field " + std::string(name));
    return *f;
}

const IndexDef& needIndex(const detail::FileTable& ft, std::string_view index)
{
    const IndexDef* ix = ft.def.index(index);
    if (!ix) {
        if (index.empty()) throw DbError("Table " + ft.def.name + " has no primary index PK");
        throw DbError("Table " + ft.def.name + " has no index " + std::string(index));
    }
    return *ix;
}

Value keyValue(const detail::FileTable& ft, const FieldDef& f, const Value& v)
{
    return storedValue(ft.def.name, f, v, {}, true);
}

// Lexicographic bound over the leading fields: (k1..kn) >= / <= (v1..vn), null lowest.
void addBound(const detail::FileTable& ft, const IndexDef& ix, const std::vector<Value>& values, bool lower,
              std::string& where, std::vector<Value>& params)
{
    if (values.empty()) return;
    if (values.size() > ix.fields.size())
        throw DbError("Table " + ft.def.name + ": more key values than index " + ix.name + " has fields");
    std::vector<std::pair<std::string, Value>> kv;
    bool anyNull = false;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const FieldDef& f = needField(ft, ix.fields[i].name);
        Value v = keyValue(ft, f, values[i]);
        anyNull = anyNull || v.isNull();
        kv.emplace_back(quoteId(f.name), std::move(v));
    }
    // a lower bound whose last values are null: those fields are open
    if (lower)
        while (!kv.empty() && kv.back().second.isNull()) kv.pop_back();
    if (kv.empty()) return;
    anyNull = std::any_of(kv.begin(), kv.end(), [](const auto& p) { return p.second.isNull(); });
    if (!where.empty()) where += " AND ";
    if (!anyNull) {
        if (kv.size() == 1) where += kv[0].first + (lower ? " >= ?" : " <= ?");
        else {
            std::string l = "(", r = "(";
            for (std::size_t i = 0; i < kv.size(); ++i) {
                l += (i ? ", " : "") + kv[i].first;
                r += i ? ", ?" : "?";
            }
            where += l + ")" + (lower ? " >= " : " <= ") + r + ")";
        }
        for (auto& p : kv) params.push_back(p.second);
        return;
    }
    // general form with null as the lowest value
    std::string expr;
    for (std::size_t i = kv.size(); i-- > 0;) {
        const auto& [k, v] = kv[i];
        const bool last = i + 1 == kv.size();
        std::string cmp;
        if (last) {
            if (lower) cmp = v.isNull() ? "1" : k + " >= ?";
            else cmp = v.isNull() ? k + " IS NULL" : "(" + k + " <= ? OR " + k + " IS NULL)";
        } else {
            std::string strict = lower ? (v.isNull() ? k + " IS NOT NULL" : k + " > ?")
                                       : (v.isNull() ? "0" : "(" + k + " < ? OR " + k + " IS NULL)");
            cmp = "(" + strict + " OR (" + k + " IS ? AND " + expr + "))";
        }
        expr = cmp;
    }
    // parameters in textual order
    std::vector<Value> ps;
    std::function<void(std::size_t)> collect = [&](std::size_t i) {
        const Value& v = kv[i].second;
        const bool last = i + 1 == kv.size();
        if (last) {
            if (!v.isNull()) ps.push_back(v);
            return;
        }
        if (!v.isNull()) ps.push_back(v);
        ps.push_back(v);
        collect(i + 1);
    };
    collect(0);
    where += expr;
    params.insert(params.end(), ps.begin(), ps.end());
}

std::string prefixSuccessor(std::string s)
{
    while (!s.empty() && static_cast<unsigned char>(s.back()) == 0xFF) s.pop_back();
    if (!s.empty()) s.back() = static_cast<char>(static_cast<unsigned char>(s.back()) + 1);
    return s;
}

Built buildSelect(const detail::FileTable& ft, const Select& sel, const std::string& extraWhere,
                  const std::vector<Value>& extraParams, std::size_t limitOverride, bool countOnly = false,
                  bool useCache = true)
{
    const IndexDef& ix = needIndex(ft, sel.index);
    Built b;
    // fast path: equal range or plain lower bound on non-null values, nothing else
    if (useCache && sel.range && !sel.range->prefix && sel.filter.empty() && extraWhere.empty() && !sel.range->from.empty() &&
        sel.range->from.size() <= ix.fields.size() &&
        (sel.range->to.empty() || sel.range->to == sel.range->from)) {
        const Range& r = *sel.range;
        const bool equal = !r.to.empty();
        bool anyNull = false;
        b.params.reserve(r.from.size());
        for (std::size_t i = 0; i < r.from.size(); ++i) {
            b.params.push_back(keyValue(ft, needField(ft, ix.fields[i].name), r.from[i]));
            anyNull = anyNull || b.params.back().isNull();
        }
        if (!anyNull) {
            const std::size_t limit = limitOverride ? limitOverride : sel.limit;
            std::string key = ix.name;
            key += equal ? "|E" : "|L";
            key += std::to_string(r.from.size()) + "|" + std::to_string(limit) + (countOnly ? "|C" : "");
            auto it = ft.sqlCache.find(key);
            if (it != ft.sqlCache.end()) {
                b.sql = it->second;
                return b;
            }
            Select plain;
            plain.index = sel.index;
            plain.range = r;
            plain.limit = limit;
            b.sql = buildSelect(ft, plain, {}, {}, 0, countOnly, false).sql;
            ft.sqlCache.emplace(std::move(key), b.sql);
            return b;
        }
        b.params.clear();
    }
    std::string where;
    if (sel.range) {
        const Range& r = *sel.range;
        const bool equal = !r.from.empty() && r.from == r.to;
        if (equal) {
            if (r.from.size() > ix.fields.size())
                throw DbError("Table " + ft.def.name + ": more key values than index " + ix.name + " has fields");
            for (std::size_t i = 0; i < r.from.size(); ++i) {
                const FieldDef& f = needField(ft, ix.fields[i].name);
                if (!where.empty()) where += " AND ";
                where += quoteId(f.name) + " IS ?";
                b.params.push_back(keyValue(ft, f, r.from[i]));
            }
        } else {
            addBound(ft, ix, r.from, true, where, b.params);
            addBound(ft, ix, r.to, false, where, b.params);
        }
        if (r.prefix && !r.prefix->empty()) {
            const std::size_t pos = equal ? r.from.size() : 0;
            if (pos >= ix.fields.size()) throw DbError("Table " + ft.def.name + ": prefix beyond the fields of index " + ix.name);
            const std::string k = quoteId(ix.fields[pos].name);
            if (!where.empty()) where += " AND ";
            std::string succ = prefixSuccessor(*r.prefix);
            if (succ.empty()) {
                where += k + " >= ?";
                b.params.emplace_back(*r.prefix);
            } else {
                where += k + " >= ? AND " + k + " < ?";
                b.params.emplace_back(*r.prefix);
                b.params.emplace_back(std::move(succ));
            }
        }
    }
    if (!sel.filter.empty()) {
        if (!where.empty()) where += " AND ";
        where += "(" + sel.filter.where + ")";
        b.params.insert(b.params.end(), sel.filter.params.begin(), sel.filter.params.end());
    }
    if (!extraWhere.empty()) {
        if (!where.empty()) where += " AND ";
        where += extraWhere;
        b.params.insert(b.params.end(), extraParams.begin(), extraParams.end());
    }
    b.sql = countOnly ? "SELECT count(*)" : "SELECT " + ft.selectList;
    b.sql += " FROM " + ft.from + " INDEXED BY " + quoteId(ix.name);
    if (!where.empty()) b.sql += " WHERE " + where;
    if (!countOnly) {
        b.sql += " ORDER BY ";
        for (const IndexField& f : ix.fields) b.sql += quoteId(f.name) + (f.descending ? " DESC, " : ", ");
        b.sql += "rowid";
        const std::size_t limit = limitOverride ? limitOverride : sel.limit;
        if (limit) b.sql += " LIMIT " + std::to_string(limit);
    }
    return b;
}

Record readRecord(const detail::FileTable& ft, sqlite3_stmt* st)
{
    std::vector<Value> values;
    values.reserve(ft.def.fields.size());
    for (std::size_t i = 0; i < ft.def.fields.size(); ++i)
        values.push_back(readField(ft.def.name, ft.def.fields[i], st, static_cast<int>(i) + 1));
    return Record(ft.names, std::move(values), sqlite3_column_int64(st, 0));
}

// Runs a prepared statement to completion (writes); returns sqlite3_changes.
std::int64_t runWrite(detail::Handle& h, sqlite3_stmt* st, const std::string& table)
{
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) {
        std::string msg = sqlite3_errmsg(h.db);
        sqlite3_reset(st);
        if ((rc & 0xFF) == SQLITE_CONSTRAINT) throw DbError("Table " + table + ": key violation (" + msg + ")");
        if ((rc & 0xFF) == SQLITE_READONLY) throw DbError("Table " + table + " is read-only (" + msg + ")");
        throw DbError("Table " + table + ": " + msg);
    }
    sqlite3_reset(st);
    return sqlite3_changes64(h.db);
}

// Identifiers of an SQL statement (outside string literals and comments), upper case.
std::set<std::string> sqlIdentifiers(std::string_view sql)
{
    std::set<std::string> ids;
    for (std::size_t i = 0; i < sql.size();) {
        const char c = sql[i];
        if (c == '\'') {
            for (++i; i < sql.size(); ++i)
                if (sql[i] == '\'') {
                    if (i + 1 < sql.size() && sql[i + 1] == '\'') ++i;
                    else break;
                }
            ++i;
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            while (i < sql.size() && sql[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            auto e = sql.find("*/", i + 2);
            i = e == std::string_view::npos ? sql.size() : e + 2;
        } else if (c == '"' || c == '[' || c == '`') {
            const char close = c == '[' ? ']' : c;
            auto e = sql.find(close, i + 1);
            if (e == std::string_view::npos) e = sql.size();
            ids.insert(upper(sql.substr(i + 1, e - i - 1)));
            i = e + 1;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t j = i;
            while (j < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[j])) || sql[j] == '_')) ++j;
            ids.insert(upper(sql.substr(i, j - i)));
            i = j;
        } else ++i;
    }
    return ids;
}

// A connection with several table files: the first is main, the others attached under their
// table names.
std::shared_ptr<detail::Handle> openMulti(detail::DatabaseState& db, const std::vector<std::string>& tables,
                                          bool readOnly, const std::string& label)
{
    std::shared_ptr<detail::Handle> h;
    if (tables.empty()) {
        h = std::make_shared<detail::Handle>();
        h->label = label;
        if (sqlite3_open_v2(":memory:", &h->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) != SQLITE_OK)
            sqlError(h->db, label);
        return h;
    }
    auto [first, id] = db.resolve(tables[0]);
    h = detail::openHandle(first, readOnly, db.busyMs, label);
    h->id = id;
    h->schemaOf[upper(tables[0])] = "main";
    for (std::size_t i = 1; i < tables.size(); ++i) {
        const std::string key = upper(tables[i]);
        if (h->schemaOf.count(key)) continue;
        auto [file, fid] = db.resolve(tables[i]);
        sqlite3_stmt* st = h->prepare("ATTACH DATABASE ? AS " + quoteId(key));
        sqlite3_bind_text(st, 1, file.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_DONE) {
            std::string msg = sqlite3_errmsg(h->db);
            sqlite3_reset(st);
            throw DbError(label + ": cannot attach table " + tables[i] + ": " + msg);
        }
        sqlite3_reset(st);
        h->schemaOf[key] = key;
        if (!readOnly) h->exec("PRAGMA " + quoteId(key) + ".journal_mode=DELETE");
    }
    h->exec("PRAGMA case_sensitive_like=ON");
    return h;
}

using StatementPtr = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

// Prepares one caller-written statement (refusing a second one behind it) and binds every value.
StatementPtr prepareStatement(detail::Handle& h, std::string_view sql, const std::vector<Value>& params)
{
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(h.db, sql.data(), static_cast<int>(sql.size()), &st, &tail) != SQLITE_OK)
        sqlError(h.db, h.label);
    StatementPtr guard(st, sqlite3_finalize);
    if (tail && std::string_view(tail).find_first_not_of(" \t\r\n;") != std::string_view::npos)
        throw DbError(h.label + ": one statement at a time");
    if (sqlite3_bind_parameter_count(st) != static_cast<int>(params.size()))
        throw DbError(h.label + ": the statement has " + std::to_string(sqlite3_bind_parameter_count(st)) +
                      " parameters, " + std::to_string(params.size()) + " values given");
    for (std::size_t i = 0; i < params.size(); ++i) bindValue(st, static_cast<int>(i) + 1, params[i]);
    return guard;
}

std::vector<Record> runQuery(detail::Handle& h, std::string_view sql, const std::vector<Value>& params)
{
    StatementPtr guard = prepareStatement(h, sql, params);
    sqlite3_stmt* st = guard.get();
    const int n = sqlite3_column_count(st);
    auto names = std::make_shared<std::vector<std::string>>();
    std::vector<std::optional<FieldDef>> types;
    for (int i = 0; i < n; ++i) {
        names->push_back(sqlite3_column_name(st, i));
        const char* decl = sqlite3_column_decltype(st, i);
        types.push_back(decl ? parseDeclaredType(names->back(), decl) : std::nullopt);
    }
    std::vector<Record> rows;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::vector<Value> values;
        values.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            if (types[static_cast<std::size_t>(i)]) {
                values.push_back(readField(h.label, *types[static_cast<std::size_t>(i)], st, i));
                continue;
            }
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_NULL: values.emplace_back(); break;
            case SQLITE_INTEGER: values.emplace_back(sqlite3_column_int64(st, i)); break;
            case SQLITE_FLOAT: {
                auto m = Money::fromStored(sqlite3_column_double(st, i));
                values.push_back(m ? Value(*m) : Value());
                break;
            }
            default: values.emplace_back(columnText(st, i)); break;
            }
        }
        rows.emplace_back(names, std::move(values), 0);
    }
    if (rc != SQLITE_DONE) sqlError(h.db, h.label);
    return rows;
}

std::int64_t runExecute(detail::Handle& h, std::string_view sql, const std::vector<Value>& params)
{
    StatementPtr guard = prepareStatement(h, sql, params);
    sqlite3_stmt* st = guard.get();
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE) sqlError(h.db, h.label);
    return sqlite3_changes64(h.db);
}

std::vector<std::string> tablesNamedIn(const detail::DatabaseState& db, std::string_view sql)
{
    std::vector<std::string> out;
    if (!db.open) throw DbError("The connection " + db.name + " is not bound to a folder");
    const auto ids = sqlIdentifiers(sql);
    std::error_code ec;
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(db.folder, ec)) {
        if (!e.is_regular_file(ec) || !hasDbExtension(e.path())) continue;
        files.push_back(upper(e.path().stem().string()));
    }
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    for (const std::string& f : files)
        if (ids.count(f)) out.push_back(f);
    return out;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Table

Table::Table(std::shared_ptr<detail::DatabaseState> db, std::shared_ptr<detail::Handle> tx, std::string name)
    : db_(std::move(db)), tx_(std::move(tx)), name_(std::move(name))
{
}

namespace {

// Runs op(handle, fileTable) on the handle of a table; a cached handle whose prepared
// statements no longer fit the file is reopened once.
template <typename Op>
auto withTable(detail::DatabaseState& db, const std::shared_ptr<detail::Handle>& tx, const std::string& name, Op&& op)
{
    if (tx) {
        if (!tx->inTransaction) throw DbError("Table " + name + ": the transaction has ended");
        auto ft = detail::fileTable(*tx, name);
        return op(*tx, *ft);
    }
    auto h = db.handleFor(name);
    try {
        auto ft = detail::fileTable(*h, name);
        return op(*h, *ft);
    } catch (const DbError&) {
        if (!h->prepareFailed) throw;
        h->prepareFailed = false;
        // the file may have been restructured in place: retry on a fresh handle
        db.forget(h);
        h = db.handleFor(name);
        auto ft = detail::fileTable(*h, name);
        return op(*h, *ft);
    }
}

void needWritable(const detail::DatabaseState& db, const detail::Handle& h, const std::string& table)
{
    if (db.access == Access::ReadOnly || h.readOnly)
        throw DbError("Table " + table + " is read-only (" + db.name + ")");
}

} // namespace

fs::path Table::file() const
{
    return db_->resolve(name_).first;
}

bool Table::exists() const
{
    return db_->open && findTableFile(db_->folder, name_).has_value();
}

TableDef Table::structure() const
{
    return withTable(*db_, tx_, name_, [](detail::Handle&, const detail::FileTable& ft) { return ft.def; });
}

std::size_t Table::forEach(const Select& select, const std::function<bool(const Record&)>& visit) const
{
    return withTable(*db_, tx_, name_, [&](detail::Handle& h, const detail::FileTable& ft) {
        Built b = buildSelect(ft, select, {}, {}, 0);
        sqlite3_stmt* st = h.prepare(b.sql);
        for (std::size_t i = 0; i < b.params.size(); ++i) bindValue(st, static_cast<int>(i) + 1, b.params[i]);
        std::size_t n = 0;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            ++n;
            Record r = readRecord(ft, st);
            if (!visit(r)) {
                rc = SQLITE_DONE;
                break;
            }
        }
        if (rc != SQLITE_DONE) {
            std::string msg = sqlite3_errmsg(h.db);
            sqlite3_reset(st);
            throw DbError("Table " + name_ + ": " + msg);
        }
        sqlite3_reset(st);
        return n;
    });
}

std::vector<Record> Table::read(const Select& select) const
{
    std::vector<Record> out;
    forEach(select, [&](const Record& r) { out.push_back(r); return true; });
    return out;
}

// Runs a built one-record select and reads its record, if any.
std::optional<Record> fetchOne(detail::Handle& h, const detail::FileTable& ft, const Built& b, const std::string& table)
{
    sqlite3_stmt* st = h.prepare(b.sql);
    for (std::size_t i = 0; i < b.params.size(); ++i) bindValue(st, static_cast<int>(i) + 1, b.params[i]);
    std::optional<Record> out;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) out = readRecord(ft, st);
    else if (rc != SQLITE_DONE) {
        std::string msg = sqlite3_errmsg(h.db);
        sqlite3_reset(st);
        throw DbError("Table " + table + ": " + msg);
    }
    sqlite3_reset(st);
    return out;
}

std::optional<Record> Table::first(const Select& select) const
{
    return withTable(*db_, tx_, name_, [&](detail::Handle& h, const detail::FileTable& ft) -> std::optional<Record> {
        Built b = buildSelect(ft, select, {}, {}, 1);
        return fetchOne(h, ft, b, name_);
    });
}

std::int64_t Table::count(const Select& select) const
{
    return withTable(*db_, tx_, name_, [&](detail::Handle& h, const detail::FileTable& ft) {
        Built b = buildSelect(ft, select, {}, {}, 0, true);
        sqlite3_stmt* st = h.prepare(b.sql);
        for (std::size_t i = 0; i < b.params.size(); ++i) bindValue(st, static_cast<int>(i) + 1, b.params[i]);
        std::int64_t n = 0;
        if (sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int64(st, 0);
        sqlite3_reset(st);
        return n;
    });
}

std::optional<Record> Table::findKey(std::string_view index, std::vector<Value> key) const
{
    Select s;
    s.index = std::string(index);
    s.range = Range::equal(std::move(key));
    return first(s);
}

std::optional<Record> Table::nearest(std::string_view index, std::vector<Value> key) const
{
    Select s;
    s.index = std::string(index);
    s.range = Range::atLeast(std::move(key));
    return first(s);
}

std::optional<Record> Table::locate(const FieldValues& fields, LocateOptions options, const Select& within) const
{
    return withTable(*db_, tx_, name_, [&](detail::Handle& h, const detail::FileTable& ft) -> std::optional<Record> {
        std::string where;
        std::vector<Value> params;
        for (const auto& [name, value] : fields) {
            const FieldDef& f = needField(ft, name);
            Value v = keyValue(ft, f, value);
            if (!where.empty()) where += " AND ";
            const std::string k = quoteId(f.name);
            const bool text = f.type == FieldType::Alpha || f.type == FieldType::Memo;
            if (v.isNull() || !text || (!options.partialKey && !options.caseInsensitive)) {
                where += k + " IS ?";
                params.push_back(v);
            } else if (options.partialKey) {
                where += "substr(" + k + ", 1, ?) = ?" + (options.caseInsensitive ? " COLLATE NOCASE" : "");
                params.emplace_back(utf8Length(v.text()));
                params.push_back(v);
            } else {
                where += k + " = ? COLLATE NOCASE";
                params.push_back(v);
            }
        }
        Built b = buildSelect(ft, within, where.empty() ? std::string() : "(" + where + ")", params, 1);
        return fetchOne(h, ft, b, name_);
    });
}

std::int64_t Table::append(const FieldValues& values, WriteOptions options)
{
    return withTable(*db_, tx_, name_, [&](detail::Handle& h, const detail::FileTable& ft) {
        needWritable(*db_, h, name_);
        std::string cols, qs;
        std::vector<Value> params;
        for (const auto& [name, value] : values) {
            const FieldDef& f = needField(ft, name);
            if (!cols.empty()) { cols += ", "; qs += ", "; }
            cols += quoteId(f.name);
            qs += "?";
            params.push_back(storedValue(ft.def.name, f, value, options, false));
        }
        const std::string sql = cols.empty() ? "INSERT INTO " + ft.from + " DEFAULT VALUES"
                                             : "INSERT INTO " + ft.from + " (" + cols + ") VALUES (" + qs + ")";
        sqlite3_stmt* st = h.prepare(sql);
        for (std::size_t i = 0; i < params.size(); ++i) bindValue(st, static_cast<int>(i) + 1, params[i]);
        runWrite(h, st, ft.def.name);
        return static_cast<std::int64_t>(sqlite3_last_insert_rowid(h.db));
    });
}

namespace {

std::int64_t doUpdate(const detail::DatabaseState& db, detail::Handle& h, const detail::FileTable& ft,
                      const std::string& where, const std::vector<Value>& whereParams, const FieldValues& changes,
                      const WriteOptions& options)
{
    needWritable(db, h, ft.def.name);
    if (changes.empty()) return 0;
    std::string set;
    std::vector<Value> params;
    for (const auto& [name, value] : changes) {
        const FieldDef& f = needField(ft, name);
        if (!set.empty()) set += ", ";
        set += quoteId(f.name) + " = ?";
        params.push_back(storedValue(ft.def.name, f, value, options, false));
    }
    params.insert(params.end(), whereParams.begin(), whereParams.end());
    std::string sql = "UPDATE " + ft.from + " SET " + set;
    if (!where.empty()) sql += " WHERE " + where;
    sqlite3_stmt* st = h.prepare(sql);
    for (std::size_t i = 0; i < params.size(); ++i) bindValue(st, static_cast<int>(i) + 1, params[i]);
    return runWrite(h, st, ft.def.name);
}

} // namespace

void Table::update(std::int64_t rowId, const FieldValues& changes, WriteOptions options)
{
    withTable(*db_, tx_, name_, [&](detail::Handle& h, const detail::FileTable& ft) {
        if (doUpdate(*db_, h, ft, "rowid = ?", {Value(rowId)}, changes, options) == 0 && !changes.empty())
            throw DbError("Table " + name_ + ": the record was deleted by another user");
        return 0;
    });
}

std::int64_t Table::updateWhere(const Filter& where, const FieldValues& changes, WriteOptions options)
{
    return withTable(*db_, tx_, name_, [&](detail::Handle& h, const detail::FileTable& ft) {
        return doUpdate(*db_, h, ft, where.empty() ? std::string() : "(" + where.where + ")", where.params, changes,
                        options);
    });
}

void Table::remove(std::int64_t rowId)
{
    withTable(*db_, tx_, name_, [&](detail::Handle& h, const detail::FileTable& ft) {
        needWritable(*db_, h, name_);
        sqlite3_stmt* st = h.prepare("DELETE FROM " + ft.from + " WHERE rowid = ?");
        sqlite3_bind_int64(st, 1, rowId);
        runWrite(h, st, ft.def.name);
        return 0;
    });
}

std::int64_t Table::removeWhere(const Filter& where)
{
    return withTable(*db_, tx_, name_, [&](detail::Handle& h, const detail::FileTable& ft) {
        needWritable(*db_, h, name_);
        std::string sql = "DELETE FROM " + ft.from;
        if (!where.empty()) sql += " WHERE (" + where.where + ")";
        sqlite3_stmt* st = h.prepare(sql);
        for (std::size_t i = 0; i < where.params.size(); ++i) bindValue(st, static_cast<int>(i) + 1, where.params[i]);
        return runWrite(h, st, ft.def.name);
    });
}

// ---------------------------------------------------------------------------------------------
// Database

Database::Database(std::string name, Access access) : state_(std::make_shared<detail::DatabaseState>())
{
    state_->name = std::move(name);
    state_->access = access;
}

Database::~Database() = default;

const std::string& Database::name() const { return state_->name; }
Access Database::access() const { return state_->access; }

bool Database::setPath(const fs::path& folder)
{
    close();
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return false;
    state_->folder = folder;
    state_->open = true;
    return true;
}

void Database::close()
{
    state_->dropHandles();
    state_->folder.clear();
    state_->open = false;
}

bool Database::isOpen() const { return state_->open; }
const fs::path& Database::folder() const { return state_->folder; }
void Database::setBusyTimeout(int milliseconds)
{
    state_->busyMs = milliseconds;
    state_->handles.clear();
}

std::optional<fs::path> Database::tableFile(std::string_view table) const
{
    if (!state_->open) return std::nullopt;
    return findTableFile(state_->folder, table);
}

bool Database::tableExists(std::string_view table) const { return tableFile(table).has_value(); }

std::vector<std::string> Database::tableNames() const
{
    std::vector<std::string> out;
    if (!state_->open) return out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(state_->folder, ec))
        if (e.is_regular_file(ec) && hasDbExtension(e.path())) out.push_back(upper(e.path().stem().string()));
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

Table Database::table(std::string_view name) const { return Table(state_, nullptr, std::string(name)); }

TableDef Database::structure(std::string_view table) const { return this->table(table).structure(); }

void Database::createTable(const TableDef& def)
{
    if (!state_->open) throw DbError("Table " + def.name + ": the connection " + state_->name + " is not bound to a folder");
    if (state_->access == Access::ReadOnly) throw DbError("Table " + def.name + " cannot be created: " + state_->name + " is read-only");
    createTableFile(state_->folder, def);
}

std::vector<Record> Database::query(std::string_view sql, const std::vector<Value>& params) const
{
    auto tables = tablesNamedIn(*state_, sql);
    auto h = openMulti(*state_, tables, state_->access == Access::ReadOnly, state_->name);
    return runQuery(*h, sql, params);
}

std::int64_t Database::execute(std::string_view sql, const std::vector<Value>& params)
{
    if (state_->access == Access::ReadOnly) throw DbError(state_->name + " is read-only");
    auto tables = tablesNamedIn(*state_, sql);
    auto h = openMulti(*state_, tables, false, state_->name);
    return runExecute(*h, sql, params);
}

bool SetDatabasePath(Database& db, const fs::path& folder) { return db.setPath(folder); }

// ---------------------------------------------------------------------------------------------
// Transaction

Transaction::Transaction(Database& db, const std::vector<std::string>& tables) : db_(db.state_)
{
    if (db_->access == Access::ReadOnly) throw DbError(db_->name + " is read-only");
    if (tables.empty()) throw DbError("A transaction needs at least one table");
    for (const std::string& t : tables) tables_.push_back(upper(t));
    handle_ = openMulti(*db_, tables_, false, db_->name);
    handle_->exec("BEGIN IMMEDIATE");
    handle_->inTransaction = true;
}

Transaction::~Transaction()
{
    if (handle_ && handle_->inTransaction) {
        try {
            rollback();
        } catch (...) {
        }
    }
}

Table Transaction::table(std::string_view name) const
{
    if (!active()) throw DbError("Table " + std::string(name) + ": the transaction has ended");
    if (std::find(tables_.begin(), tables_.end(), upper(name)) == tables_.end())
        throw DbError("Table " + std::string(name) + " is not part of the transaction");
    return Table(db_, handle_, std::string(name));
}

std::vector<Record> Transaction::query(std::string_view sql, const std::vector<Value>& params) const
{
    if (!active()) throw DbError("the transaction has ended");
    return runQuery(*handle_, sql, params);
}

std::int64_t Transaction::execute(std::string_view sql, const std::vector<Value>& params)
{
    if (!active()) throw DbError("the transaction has ended");
    return runExecute(*handle_, sql, params);
}

void Transaction::commit()
{
    if (!active()) throw DbError("the transaction has ended");
    for (auto& [sql, st] : handle_->stmts) sqlite3_reset(st);
    handle_->exec("COMMIT");
    handle_->inTransaction = false;
    handle_.reset();
}

void Transaction::rollback()
{
    if (!active()) return;
    handle_->inTransaction = false;
    for (auto& [sql, st] : handle_->stmts) sqlite3_reset(st);
    auto h = std::move(handle_);
    h->exec("ROLLBACK");
}

bool Transaction::active() const { return handle_ && handle_->inTransaction; }

// ---------------------------------------------------------------------------------------------
// LIKE

std::string escapeLike(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

std::string likePrefix(std::string_view text) { return escapeLike(text) + "%"; }
std::string likeContains(std::string_view text) { return "%" + escapeLike(text) + "%"; }

// ---------------------------------------------------------------------------------------------
// table files

std::optional<fs::path> findTableFile(const fs::path& folder, std::string_view table)
{
    if (table.empty()) return std::nullopt;
    const fs::path exact = folder / (std::string(table) + ".DB");
    std::error_code ec;
    if (fs::is_regular_file(exact, ec)) return exact;
    const std::string want = upper(table) + ".DB";
    std::optional<fs::path> found;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string n = e.path().filename().string();
        if (upper(n) != want || !e.is_regular_file(ec)) continue;
        if (!found || n < found->filename().string()) found = e.path();   // stable choice
    }
    return found;
}

TableDef readStructure(const fs::path& file)
{
    auto h = detail::openHandle(file, true, Database::kDefaultBusyTimeoutMs, "Table file " + file.string());
    return detail::loadStructure(h->db, "main", upper(file.stem().string()), h->label);
}

namespace {
std::string tempSuffix()
{
    static std::atomic<unsigned> counter{0};
    return ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}
} // namespace

fs::path createTableFile(const fs::path& folder, const TableDef& def)
{
    if (findTableFile(folder, def.name)) throw DbError("Table " + def.name + " already exists in " + folder.string());
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path target = folder / (def.name + ".DB");
    const fs::path temp = folder / (def.name + ".DB" + tempSuffix());
    {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            std::string msg = db ? sqlite3_errmsg(db) : "out of memory";
            sqlite3_close_v2(db);
            fs::remove(temp, ec);
            throw DbError("Table " + def.name + " cannot be created in " + folder.string() + ": " + msg);
        }
        std::string sql = "PRAGMA journal_mode=DELETE; BEGIN;";
        for (const std::string& s : def.createStatements()) sql += s + ";";
        sql += "COMMIT;";
        char* err = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
        std::string msg = err ? err : "";
        sqlite3_free(err);
        sqlite3_close_v2(db);
        if (rc != SQLITE_OK) {
            fs::remove(temp, ec);
            throw DbError("Table " + def.name + " cannot be created: " + msg);
        }
    }
    // publish without replacing a file another program created meanwhile
    if (::link(temp.c_str(), target.c_str()) != 0) {
        fs::remove(temp, ec);
        throw DbError("Table " + def.name + " already exists in " + folder.string());
    }
    fs::remove(temp, ec);
    return target;
}

fs::path copyTableFile(const fs::path& fromFolder, std::string_view table, const fs::path& toFolder)
{
    auto src = findTableFile(fromFolder, table);
    if (!src) throw DbError("Table " + std::string(table) + " not found in " + fromFolder.string());
    std::error_code ec;
    fs::create_directories(toFolder, ec);
    auto existing = findTableFile(toFolder, table);
    const fs::path target = existing ? *existing : toFolder / src->filename();
    const fs::path temp = toFolder / (src->filename().string() + tempSuffix());
    // copy through SQLite's backup so that a file being written is copied consistently
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    auto fail = [&](const std::string& msg) {
        sqlite3_close_v2(from);
        sqlite3_close_v2(to);
        fs::remove(temp, ec);
        throw DbError("Table " + std::string(table) + " cannot be copied to " + toFolder.string() + ": " + msg);
    };
    if (sqlite3_open_v2(src->c_str(), &from, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) fail(sqlite3_errmsg(from));
    sqlite3_busy_timeout(from, Database::kDefaultBusyTimeoutMs);
    if (sqlite3_open_v2(temp.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        fail(sqlite3_errmsg(to));
    sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
    if (!b) fail(sqlite3_errmsg(to));
    int rc;
    while ((rc = sqlite3_backup_step(b, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(50);
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) fail(sqlite3_errmsg(to));
    char* err = nullptr;
    sqlite3_exec(to, "PRAGMA journal_mode=DELETE", nullptr, nullptr, &err);
    sqlite3_free(err);
    sqlite3_close_v2(from);
    sqlite3_close_v2(to);
    from = to = nullptr;
    fs::rename(temp, target, ec);
    if (ec) fail(ec.message());
    return target;
}

fs::path renameTableFile(const fs::path& folder, std::string_view table, std::string_view newName)
{
    auto src = findTableFile(folder, table);
    if (!src) throw DbError("Table " + std::string(table) + " not found in " + folder.string());
    const std::string to = upper(newName);
    if (to.empty()) throw DbError("Table " + std::string(table) + ": the new name is empty");
    if (upper(table) != to && findTableFile(folder, to)) throw DbError("Table " + to + " already exists in " + folder.string());
    auto h = detail::openHandle(*src, false, Database::kDefaultBusyTimeoutMs, "Table " + std::string(table));
    const TableDef def = detail::loadStructure(h->db, "main", std::string(table), h->label);
    if (def.name != to) h->exec("ALTER TABLE " + quoteId(def.name) + " RENAME TO " + quoteId(to));
    h.reset();
    const fs::path target = folder / (to + ".DB");
    std::error_code ec;
    fs::rename(*src, target, ec);
    if (ec) throw DbError("Table " + std::string(table) + " cannot be renamed: " + ec.message());
    return target;
}

bool deleteTableFile(const fs::path& folder, std::string_view table)
{
    auto f = findTableFile(folder, table);
    if (!f) return false;
    std::error_code ec;
    fs::remove(*f, ec);
    if (ec) throw DbError("Table " + std::string(table) + " cannot be deleted: " + ec.message());
    fs::remove(fs::path(f->string() + "-journal"), ec);
    return true;
}

std::vector<std::string> bootstrapLocalDatabase(const fs::path& localPath, Market market)
{
    std::vector<std::string> created;
    std::error_code ec;
    fs::create_directories(localPath, ec);
    if (!fs::is_directory(localPath, ec)) throw DbError("The local database folder " + localPath.string() + " cannot be created");
    for (const TableDef* def : localTableDefs(market)) {
        if (findTableFile(localPath, def->name)) continue;
        try {
            createTableFile(localPath, *def);
            created.push_back(def->name);
        } catch (const DbError&) {
            if (!findTableFile(localPath, def->name)) throw;   // another program was faster: fine
        }
    }
    return created;
}

} // namespace tarvo::db
