/*
 * Holds the table of every tarvo command (usage, summary, help, options, vehicle kind, operand
 * counts and run function) and dispatches a command line to it. Run finds the command by its first
 * one or two words, lets Call::Read take the remaining arguments against the command's
 * description, then calls the command's run function; a std::exception from it becomes its message
 * and exit code 1. A first word that only names a group gets the group's help, and anything else
 * is wrong usage. The settings command and the JSON and text forms of the settings are built here
 * from SettingKeys.
 */
#include "cli/cli.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cstdlib>
#include <exception>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>

#include "cli/call.h"
#include "common/appenv.h"

namespace tarvo::cli {

// Run functions of the commands, referred to by the .run fields of kCommands. Each receives the
// Call after Read has accepted the arguments and returns the exit code that Run passes on.
int RunVehicle(Call& call);
int RunFigure(Call& call);
int RunSupersession(Call& call);
int RunPrice(Call& call);
int RunSearch(Call& call);
int RunPictorialIndex(Call& call);
int RunBookmarks(Call& call);
int RunDCodes(Call& call);
int RunEstimate(Call& call);
int RunJobList(Call& call);
int RunJobShow(Call& call);
int RunJobExport(Call& call);
int RunSettingsSet(Call& call);
int RunSettingsLists(Call& call);
int RunDrives(Call& call);
int RunBackup(Call& call);
int RunReload(Call& call);
int RunCdScan(Call& call);
int RunCdPlan(Call& call);
int RunCdImport(Call& call);
int RunCdRegister(Call& call);
int RunMaintInfo(Call& call);
int RunMaintMenu(Call& call);
int RunMaintSetup(Call& call);
int RunMaintUnattended(Call& call);
int RunMaintExport(Call& call);
int RunMaintImport(Call& call);
int RunMaintBackup(Call& call);
int RunMaintRestore(Call& call);
int RunMaintPack(Call& call);
int RunCentralPing(Call& call);
int RunCentralSchema(Call& call);
int RunCentralExport(Call& call);
int RunCentralImport(Call& call);
int RunCentralPublish(Call& call);
int RunBulletins(Call& call);
int RunMemosList(Call& call);
int RunMemosAdd(Call& call);
int RunMemosEdit(Call& call);
int RunMemosDelete(Call& call);
int RunHandover(Call& call);
int RunLinkageResolve(Call& call);
int RunLinkageChoices(Call& call);
int RunLinkageAnswer(Call& call);
int RunBridgePlan(Call& call);
int RunDmsList(Call& call);
int RunDmsShow(Call& call);
int RunDmsAdd(Call& call);
int RunDmsDelete(Call& call);
int RunDmsExport(Call& call);
int RunDmsImport(Call& call);
int RunDmsTransfer(Call& call);
int RunDmsUpdate(Call& call);
int RunUpdateCd(Call& call);
int RunUpdateRestart(Call& call);
int RunSetupInit(Call& call);
int RunSetupFirst(Call& call);
int RunSetupSave(Call& call);

namespace {

// Declared here so kCommands can point at it; its body follows the table.
int RunSettings(Call& call);

// Each Option is a name plus, for an option that takes a value, the placeholder of that value; an
// option without a placeholder is a switch. Read shows the placeholder when the value is missing:
// "figure --section" at the end of the line gives "the option '--section' needs its value S".
// --with-picture takes no value, so the word after it is read as an operand or as the next option.
constexpr Option kFigureOptions[] = {
    {"--section", "S"}, {"--figure", "N"}, {"--dcode", "D"}, {"--pdf", "FILE"}, {"--with-picture"}};
// Read accepts --quantity and --section with or without --tree; the nesting that the usage shows
// is not checked here, only names and values.
constexpr Option kSupersessionOptions[] = {{"--tree"}, {"--quantity", "N"}, {"--section", "S"}};
// The word after --lines is always taken as its value, so "--lines -" stores "-" (standard input,
// as the help says) rather than an operand.
constexpr Option kEstimateOptions[] = {{"--job", "N"}, {"--lines", "FILE"}, {"--pdf", "FILE"}, {"--copies", "N"}};
// --section "" stores an empty value: Has("--section") is true and Value gives "", which the help
// uses to list every section. Value alone cannot tell "" apart from an option that was not given,
// so Has is needed for that.
constexpr Option kSearchOptions[] = {{"--section", "TEXT"}, {"--figure", "N"},         {"--part-name", "WORDS"},
                                     {"--dcode", "TEXT"},   {"--part-number", "TEXT"}, {"--all"}};
// The value of --delete is kept as text; Read does not check that it is a number.
constexpr Option kBookmarksOptions[] = {{"--delete", "N"}};
// --all is a switch; the D-codes themselves are operands, any number of them, since the
// description sets maxOperands to -1.
constexpr Option kDCodesOptions[] = {{"--all"}};
// Each takes one value. Given twice, Value returns the last and Values returns both in order.
constexpr Option kJobListOptions[] = {{"--number", "N"}, {"--remark", "TEXT"}};
// job export is the only command whose description sets json to false, so --json there is an
// unknown option. Its usage lists no --json for that reason.
constexpr Option kJobExportOptions[] = {{"--dir", "DIR"}};
// The settings keys come as KEY=VALUE operands, at least one (minOperands 1); with none, Read
// answers "KEY=VALUE is missing" and the short usage.
constexpr Option kSettingsSetOptions[] = {{"--check-only"}};
// --mountinfo takes the file that stands in for /proc/self/mountinfo, as the help says.
constexpr Option kDrivesOptions[] = {{"--mountinfo", "FILE"}};
// backup and reload each take exactly one operand (jobs|memos): "tarvo backup jobs memos" is
// refused with "unexpected argument 'memos'", and "tarvo backup" with "jobs|memos is missing".
constexpr Option kBackupOptions[] = {{"--to", "DIR"}};
constexpr Option kReloadOptions[] = {{"--from", "DIR"}};
// --root may be given several times (the usage's "..."). Read keeps each value in order for
// Values("--root"), while Value gives only the last.
constexpr Option kCdScanOptions[] = {{"--root", "DIR"}};
// As for cd scan, --root repeats; --overwrite is a switch read through Has.
constexpr Option kCdPlanOptions[] = {{"--root", "DIR"}, {"--overwrite"}};
// Read accepts --overwrite together with --no-overwrite, and --all together with ID operands; the
// alternatives in the usage are not checked here. --tp and --password-file take values, and the
// IDs are operands with no upper count.
constexpr Option kCdImportOptions[] = {
    {"--all"},        {"--root", "DIR"},          {"--overwrite"}, {"--no-overwrite"}, {"--supersession"},
    {"--tp", "CODE"}, {"--password-file", "FILE"}};
// --no-backup is a switch and --backup takes a folder. Both are accepted together by Read.
constexpr Option kMaintImportOptions[] = {{"--update"}, {"--no-backup"}, {"--backup", "DIR"}};
constexpr Option kMaintBackupOptions[] = {{"--to", "DIR"}};
constexpr Option kMaintRestoreOptions[] = {{"--from", "DIR"}};
// Both are switches. Without either, Has is false for both and the command prints the layouts.
constexpr Option kCentralSchemaOptions[] = {{"--create"}, {"--check"}};
constexpr Option kCentralExportOptions[] = {{"--all"}};
// --yes is a switch and --log takes a file; the slots come as operands after CODE and FILE,
// without an upper count.
constexpr Option kCentralImportOptions[] = {{"--update"}, {"--yes"}, {"--log", "FILE"}};
// The usage shows --country and --to without brackets, but Read requires no option; it checks only
// operand counts.
constexpr Option kCentralPublishOptions[] = {{"--country", "C"}, {"--to", "DIR"}, {"--codepage", "CP"}};
// Valued options only. The catalogue options come from the vehicle list, because bulletins is a
// VehicleOrCatalogue command.
constexpr Option kBulletinsOptions[] = {{"--section", "S"}, {"--part", "P"}};
constexpr Option kMemosListOptions[] = {{"--section", "S"}, {"--dcode", "D"}, {"--part", "P"}};
// The placeholder YYYYMM is only what the missing-value message shows; the month itself is not
// checked by Read.
constexpr Option kMemosAddOptions[] = {
    {"--section", "S"}, {"--dcode", "D"}, {"--part", "P"}, {"--text", "TEXT"}, {"--until", "YYYYMM"}};
constexpr Option kMemosEditOptions[] = {{"--text", "TEXT"}, {"--until", "YYYYMM"}};
constexpr Option kBridgePlanOptions[] = {{"--dir", "FOLDER"}};
constexpr Option kDmsListOptions[] = {{"--menu"}};
// --type takes the type code and --disabled is a switch; the format's name is the single operand.
constexpr Option kDmsAddOptions[] = {{"--type", "T"}, {"--disabled"}};
// --enabled and --disabled are both switches and Read accepts them together.
constexpr Option kDmsUpdateOptions[] = {{"--name", "NAME"}, {"--type", "T"}, {"--enabled"}, {"--disabled"}};
// The transfer format is the operand N, while --job N is a saved job; the two are separate words.
constexpr Option kDmsTransferOptions[] = {
    {"--job", "N"}, {"--lines", "FILE"}, {"--checked", "LIST"}, {"--out", "DIR"}, {"--no-start"}};
// Both take values. The folder of --install is a value, not an operand.
constexpr Option kSetupInitOptions[] = {{"--install", "DIR"}, {"--market", "CODE"}};
constexpr Option kSetupFirstOptions[] = {{"--server"}, {"--client"}, {"--folder", "DIR"}};
// Sixteen options. --row is meant to be repeated, one value per catalogue row, and is read back
// through Values("--row") in the order given. Placeholders with "|" ("S|C", "B|O") only show the
// choices; Read does not check them.
constexpr Option kSetupSaveOptions[] = {
    {"--kind", "S|C"},          {"--save-path", "DIR"},  {"--local-path", "DIR"},    {"--bulletin-dir", "DIR"},
    {"--no-bulletin"},          {"--backup-dir", "DIR"}, {"--no-backup"},            {"--paper-size", "NAME|CODE"},
    {"--rl-type", "B|O"},       {"--row", "N:ID=DIR"},   {"--external"},             {"--no-external"},
    {"--alias", "NAME"},        {"--user", "NAME"},      {"--delete-old"},           {"--dry-run"}};
// Both are switches; the CD's root is the single operand ROOT.
constexpr Option kUpdateCdOptions[] = {{"--first-install"}, {"--dry-run"}};
constexpr Option kUpdateRestartOptions[] = {{"--no-start"}};
// One list shared by linkage resolve and linkage choices.
constexpr Option kLinkageOptions[] = {{"--requests", "FILE"}};
// --transfer may be repeated. Values returns the values in the order given, which is the order in
// which the help says they are applied.
constexpr Option kLinkageAnswerOptions[] = {
    {"--requests", "FILE"}, {"--transfer", "ROW:SEQ[,SEQ...]"}, {"--tick", "ROWS"}, {"--out", "DIR"}};

// --start is the only switch here; the others take values. --item and --mode are kept as text for
// the run function.
constexpr Option kHandoverOptions[] = {{"--job", "N"},  {"--lines", "FILE"}, {"--out", "DIR"},     {"--start"},
                                       {"--mode", "M"}, {"--item", "N"},     {"--comment", "TEXT"}};

// The help of the vehicle command. Like every help text, PrintCommandHelp prints it as written,
// with its own line breaks.
constexpr const char* kChoicesHelp =
    R"(When several vehicles, plates or customers fit, the choices are listed (with --json as one
object with "choice", "typed" and "choices") and the exit code is 2; run again with --choose N.)";

// The order here is the order of the overview and of a group's help; Find looks at grouped names
// first, so "settings" may come before "settings set". Designated initializers must follow the
// order of Command's fields. Usage is wrapped to the help width, while summary and help are
// printed as written. vehicles decides which vehicle options Read accepts, operand is the name in
// the "is missing" message, and maxOperands -1 lifts the upper count.
constexpr Command kCommands[] = {
    {.name = "settings",
     .usage = "settings [--json]",
     .summary = "print the settings (TRVEPC.INI in the Windows directory) as the viewer loads them",
     .help = "Prints the settings of {settings file} as the viewer loads them.",
     .run = &RunSettings},
    {.name = "settings set",
     .usage = "settings set KEY=VALUE... [--check-only] [--json]",
     .summary = "change keys of the viewer's settings dialog through its checks, writing only those keys",
     .help = R"(set: gives the settings dialog's controls the values and presses OK: the dialog's checks in its
order with its messages (exit code 1 when one fails), then each key of the dialog is written on
its own into {settings file}; the other keys of the file stay as they are. The keys:
Country and Language1, Language2 (codes of tarvo settings lists), Tax1Flag, Tax2Flag and
Tax2onTax1 (1 or 0), Tax1Rate and Tax2Rate (0 to 100, "." or the locale's decimal comma; a rate
is kept only with its flag 1), Rounding (0 up, 1 down, 2 off), SignificantFigure (one digit),
Renkei (a linkage kind of tarvo settings lists, or SGL for none) and Hiseibi (Y or N). For the
country JP the taxes are stored off. --check-only stops after the checks. Prints the dialog's
keys as written (--json: one object).)",
     .options = kSettingsSetOptions,
     .operand = "KEY=VALUE",
     .minOperands = 1,
     .maxOperands = -1,
     .run = &RunSettingsSet},
    {.name = "settings lists",
     .usage = "settings lists [--json]",
     .summary = "print the lists of the settings dialog: countries, languages, linkage kinds",
     .help = R"(lists: the countries (BTCEDST.DAT) and languages (BTCEALA.DAT) of the installation folder and
the linkage kinds of the market, as the settings dialog offers them. --json prints one object
with "countries", "languages", "linkageKinds" and "linkageListShown". A list file that cannot
be read: its message on standard error, exit code 1.)",
     .run = &RunSettingsLists},
    {.name = "drives",
     .usage = "drives [--mountinfo FILE] [--json]",
     .summary = "list the mounted file systems that stand for drives, with their kind",
     .help = R"(Lists the mounted file systems in mount-point order with their kind: optical (a CD drive),
network, removable (the backup drive) or fixed; kernel and memory file systems are left out.
TARVO_CD_DRIVES (a colon list of folders) and TARVO_BACKUP_DRIVE (a folder) name the CD drives and
the backup drive instead of the mounted ones. --mountinfo reads the mounts from FILE instead of
/proc/self/mountinfo. --json prints an array of objects with "mountPoint", "kind", "type" and
"source".)",
     .options = kDrivesOptions,
     .run = &RunDrives},
    {.name = "backup",
     .usage = "backup (jobs|memos) [--to DIR] [--json]",
     .summary = "copy the saved jobs or the memos of the local folder to the backup drive",
     .help = R"(Copies the pair of local tables (jobs: BTCEJB1 and BTCEJB2; memos: BTCEMEM and BTCEMEC), both
read at one moment, to the backup drive (the first removable mount, or TARVO_BACKUP_DRIVE), or to
DIR with --to. The new copies are written beside a previous backup and replace it only when both
are complete. --json prints an object with "outcome" (done, noDrive, noDisc, driveError, failed),
"drive" and "message". Exit code 1 when the backup is not done.)",
     .options = kBackupOptions,
     .operand = "jobs|memos",
     .minOperands = 1,
     .maxOperands = 1,
     .run = &RunBackup},
    {.name = "reload",
     .usage = "reload (jobs|memos) [--from DIR] [--json]",
     .summary = "bring the saved jobs or the memos back from the backup drive into the local folder",
     .help = R"(Replaces the pair of local tables (jobs: BTCEJB1 and BTCEJB2; memos: BTCEMEM and BTCEMEC) with
the backup on the backup drive (the first removable mount, or TARVO_BACKUP_DRIVE), or in DIR with
--from. Nothing changes unless both tables are there, readable and of the local layout of the
market (outcome noBackupData), or while another program uses the local data (inUse); on any
failure the local tables are as before. --json prints an object with "outcome" (done, noDrive,
noDisc, driveError, noBackupData, inUse, failed), "drive" and "message". Exit code 1 when the
reload is not done.)",
     .options = kReloadOptions,
     .operand = "jobs|memos",
     .minOperands = 1,
     .maxOperands = 1,
     .run = &RunReload},
    {.name = "cd scan",
     .usage = "cd scan [--root DIR]... [--json]",
     .summary = "list the CD drives and the catalogue CDs in them, with what the CD register says",
     .help = R"(scan: every folder where a catalogue CD is looked for (the optical and network mounts, or the
folders of TARVO_CD_DRIVES, then each --root DIR), with the CD its BTCEVER.DAT names, the version
the local register holds for it and its folder in the settings. --json prints an array of objects
with "root", "found", "id", "cd", "registered", "folder" and, for a malformed BTCEVER.DAT,
"problem".)",
     .options = kCdScanOptions,
     .run = &RunCdScan},
    {.name = "cd plan",
     .usage = "cd plan ID [--root DIR]... [--overwrite] [--json]",
     .summary = "say what an import of a catalogue CD would copy: full or incremental, folder by folder",
     .help = R"(plan: finds the CD ID in the CD drives and the --root folders and says, without changing
anything, whether its import copies the whole CD (not registered, no BTCEVER.DAT in its folder, or
--overwrite) or only the folders whose time changed, and which folders are removed, updated, kept
or added. A folder that would be refused (LocalPath, SavePath, another CD's folder, a mount point,
files without BTCEVER.DAT) is named with the reason and the exit code is 1. --json prints one
object with "id", "cdRoot", "folder", "cd", "registered", "mode", "why", "refusal" and
"folders".)",
     .options = kCdPlanOptions,
     .operand = "ID",
     .minOperands = 1,
     .maxOperands = 1,
     .run = &RunCdPlan},
    {.name = "cd import",
     .usage = "cd import [--all | ID...] [--root DIR]... [--overwrite | --no-overwrite] [--supersession --tp "
              "CODE --password-file FILE] [--json]",
     .summary = "import catalogue CDs into their local folders and register them",
     .help = R"(import: imports the CDs named (--all: every DataPath of the settings, in order) as the data
set-up dialog does, looking for each in the CD drives and the --root folders. A CD of an older or
the same version than the registered one is imported again only with --overwrite. With
--supersession the supersession CD follows (or comes alone) for the parts company --tp, whose
password is the first line of FILE. Messages go to standard error, and the progress too when it is a terminal.
--json prints one object with "ok", "imported", "failed", "cancelled", "restartNeeded" and
"message". Exit code 1 when an import fails; the CDs imported before stay imported.)",
     .options = kCdImportOptions,
     .operand = "ID",
     .maxOperands = -1,
     .run = &RunCdImport},
    {.name = "cd register",
     .usage = "cd register [--json]",
     .summary = "print the local register of imported CDs",
     .help = R"(register: the rows of BTCEVER in LocalPath (side, kind, number, version, month) with the number of
folders BTCEMKD records for the CD. --json prints an array of objects.)",
     .run = &RunCdRegister},
    {.name = "maint info",
     .usage = "maint info [--json]",
     .summary = "print the maintenance tool's settings: database mode, folders, group, start errors",
     .help = R"(info: the values catmaint starts with: the database mode of CATMAINT.INI ("REMOTE" in any case
is central, anything else local), the import and export folders, the separator of the data
files, country, language, destination, group, the backup setting and the log folder, and the
start errors (a missing country, language or destination).)",
     .run = &RunMaintInfo},
    {.name = "maint menu",
     .usage = "maint menu [--json]",
     .summary = "print the maintenance menu as catmaint shows it: buttons, positions, window height",
     .help = R"(menu: the buttons of the menu for the mode, the market and the rights file USUFRUCT.EPF, each
with its top position, and the window's height; "notAuthorized" when the rights file is missing.
Buttons whose screens do not exist yet are left out, as in the program.)",
     .run = &RunMaintMenu},
    {.name = "maint setup",
     .usage = "maint setup TABLE=FILE... [--json]",
     .summary = "run the local data set-up as distributor (\"D\") over the files given",
     .help = R"(setup: imports each file set in replace mode as the set-up screen does, in its order
(BTCEHIS, BTCEPCR, BTCEPPC, BTCEBRT, BTCEMEM, BTCENLI, BTCECST), with backups when BkupFlg is
"Y", the bulletin documents and the rights file of the files' folder; logged to LOG/BTCE_D.log.
No question is asked: a bad line ends its table's import and the table stays as it was.
Exit code 1 when an item failed.)",
     .operand = "TABLE=FILE",
     .minOperands = 1,
     .maxOperands = -1,
     .run = &RunMaintSetup},
    {.name = "maint unattended",
     .usage = "maint unattended (A|B) [--json]",
     .summary = "run the unattended import of the drop folder as catmaint -A or -B does",
     .help = R"(unattended: the files of the drop folder (CATMAINT.INI "COMMON"/"IMPORT_PATH") imported as
dealer (A) or distributor (B: group "D"), logged to LOG/BTCE_A.log or BTCE_D.log. Exit code 0
when every item succeeded, 1 otherwise (also when country, language or destination are missing:
then nothing is touched).)",
     .operand = "A|B",
     .minOperands = 1,
     .maxOperands = 1,
     .run = &RunMaintUnattended},
    {.name = "maint export",
     .usage = "maint export CODE FILE [SLOT=VALUE...] [--json]",
     .summary = "export a local master table to a file set (all data, or selected by condition slots)",
     .help = R"(export: CODE is PCR, BRT_S, BRT_P, MEM, NLI, PPC, CST or HIS; FILE names the set (PCR.CSV writes
PCR_<language>.CSV per language; prices PRICE.CSV). Without SLOT=VALUE all data of your group
are exported; with them the selection of the condition slots (1 country, 2 language, 3 and 8 part
number, ...) and the conditions file FILE.CND. Exit code 1 when nothing was found or it failed.)",
     .operand = "CODE FILE",
     .minOperands = 2,
     .maxOperands = -1,
     .run = &RunMaintExport},
    {.name = "maint import",
     .usage = "maint import CODE FILE [--update] [--no-backup | --backup DIR] [--json]",
     .summary = "import a file set into a local master table (replace mode, or --update)",
     .help = R"(import: reads the set of FILE (per-language tables: every FILE-base*.CSV) into the table of CODE,
in replace mode (the rows the conditions file FILE.CND names, else your group's, are replaced)
or with --update. The table is backed up first into BkupDir (or DIR) and put back after a
failure; every header is checked and every line read before anything changes, and the change
is one transaction. Logged to LOG/BTCE<code>.log; prints the counts.)",
     .options = kMaintImportOptions,
     .operand = "CODE FILE",
     .minOperands = 2,
     .maxOperands = 2,
     .run = &RunMaintImport},
    {.name = "maint backup",
     .usage = "maint backup CODE --to DIR [--json]",
     .summary = "copy the table files of a master table into a backup folder",
     .help = R"(backup: copies every table file an import of the table (CODE: PCR, BRT_S, BRT_P, MEM, NLI, PPC,
CST, HIS) writes into the folder DIR, each by a temporary file and a rename; logged to
LOG/BTCE_BACKUP.log. Exit code 1 when a copy failed.)",
     .options = kMaintBackupOptions,
     .operand = "CODE",
     .minOperands = 1,
     .maxOperands = 1,
     .run = &RunMaintBackup},
    {.name = "maint restore",
     .usage = "maint restore CODE --from DIR [--json]",
     .summary = "put the table files of a master table back from a backup folder",
     .help = R"(restore: only when every table file of the table (memos: BTCEMEM and BTCEMEC) is in DIR.)",
     .options = kMaintRestoreOptions,
     .operand = "CODE",
     .minOperands = 1,
     .maxOperands = 1,
     .run = &RunMaintRestore},
    {.name = "maint pack",
     .usage = "maint pack CODE [--json]",
     .summary = "compact the table files of a master table",
     .help = R"(pack: compacts the table files of the table (CODE as for tarvo maint backup), as catmaint does
after an import. Exit code 1 when a file cannot be compacted.)",
     .operand = "CODE",
     .minOperands = 1,
     .maxOperands = 1,
     .run = &RunMaintPack},
    {.name = "central ping",
     .usage = "central ping [--json]",
     .summary = "connect to the central master database as catmaint does in central mode",
     .help = R"(ping: connects with the keys of CATMAINT.INI "REMOTE" ("SCM" the schema, "DSN" a PostgreSQL
service name or connection string, "UID", "PWD"; read in that order, the first missing one is the
message) and prints the schema and the server's version. Exit code 1 when it cannot connect.)",
     .run = &RunCentralPing},
    {.name = "central schema",
     .usage = "central schema [--create|--check] [--json]",
     .summary = "print, create or check the central tables and their keys",
     .help = R"(schema: without an option the layouts of the central tables (columns, types, key; "prefixed"
tables are addressed with the schema name, the others bare: both resolve alike, as the schema is
first in the search path). --create creates the schema and every table that is missing, in one
transaction, then checks; --check lists each difference: a missing table or column, another type,
an extra column, another key. Existing tables are never altered. Exit code 1 when a difference is
left or the database cannot be reached.)",
     .options = kCentralSchemaOptions,
     .run = &RunCentralSchema},
    {.name = "central export",
     .usage = "central export CODE FILE [SLOT=VALUE...] [--all] [--json]",
     .summary = "export a central table to a delimited file, each line in its language's character set",
     .help = R"(export: CODE is PCR (conversions), BRT_S / BRT_P (service / parts bulletins), MEM (memos), PRC
(prices) or USR (users). The condition slots select as the central screens do: 1 destination
(memos: destination group), 2 language, 3 and 4 part number before / after conversion (prefix),
5 part type, 6 group code, 7 catalogue, 8 part number (prefix), 9 user ID, 10 user name (prefix),
11 validity (1 valid today, 0 not), 12 valid-to limit, 13 parts sales company. Conversions,
bulletins and memos hold the rows of language slot 2 and the language-1 rows it lacks, each line
in the character set of its row's language; prices and users are in the system code page. --all
leaves out the prefix conditions. A line its character set cannot hold goes to the error file
("ExportPCR_Err.log" ... in LOG of LocalPath, else beside FILE); exit code 1 then, and on failure.)",
     .options = kCentralExportOptions,
     .operand = "CODE FILE",
     .minOperands = 2,
     .maxOperands = -1,
     .run = &RunCentralExport},
    {.name = "central import",
     .usage = "central import CODE FILE [SLOT=VALUE...] [--update] [--yes] [--log FILE] [--json]",
     .summary = "import a delimited file into a central table, all or nothing",
     .help = R"(import: CODE and the slots as for export (BRT imports both kinds; BRT_S / BRT_P one kind). Each
line is read in the character set of its row's language. Replace mode (the rows of the slots'
destination and language, or the whole table for PRC and USR) unless --update. Every line is
checked before anything changes; a bad line or the replace of a whole table is a question, said
on the error output and answered Yes with --yes (the line is skipped, the table replaced), else
No (nothing changes). The change is one transaction; a second import of the same table at the
same time is refused. --log FILE writes the import log. Prints the counts.)",
     .options = kCentralImportOptions,
     .operand = "CODE FILE",
     .minOperands = 2,
     .maxOperands = -1,
     .run = &RunCentralImport},
    {.name = "central publish",
     .usage = "central publish --country C --to DIR [--codepage CP] [--json]",
     .summary = "write the central data of a country as the file sets a dealer's catmaint -B imports",
     .help = R"(publish: writes into DIR the files of the local tables that a dealer's unattended import
(catmaint -B, owner "D") takes from its drop folder: per language of the central language table
BTCEPCR_<language>.CSV (the country's conversions), BTCEBRT_<language>.CSV (its bulletins),
BTCEMEM_<language>.CSV (the memos of the country's destination group in BTCEDST), and
BTCEPPC.CSV (the list prices). In the code page CP of the dealers' market (default: the system
code page of this installation). Every file is written or none: a line the code page cannot
hold, or a description longer than the dealers' 50 characters, fails with a message naming the
row. Prints the files written.)",
     .options = kCentralPublishOptions,
     .run = &RunCentralPublish},
    {.name = "bulletins",
     .usage = "bulletins (vehicle options | --catalogue NO --cd ID) [--section S] [--part P] [--json]",
     .summary = "list the bulletins the viewer finds for a catalogue, with each document's file",
     .help = R"(Searches the bulletin register as the viewer does: without options as the top screen's
"Bulletin" (every bulletin of the catalogue), --section S --part ALL as the illustration
screen's "P/B", --section SVCBLT --part ALL as its "S/B", --section S --part P as the parts
information window's "Parts Bulletin" (--section SVCBLT: "Service Bulletin"). Prints each
bulletin's number, section, title, the document's file in the bulletin folder and whether it is
there. --json prints an array of objects with "number", "section", "title", "file", "pdf" and
"exists".)",
     .options = kBulletinsOptions,
     .vehicles = Vehicles::VehicleOrCatalogue,
     .run = &RunBulletins},
    {.name = "memos list",
     .usage = "memos list (vehicle options | --catalogue NO --cd ID) --section S [--dcode D --part P] [--json]",
     .summary = "list the memos of a section or of one part line",
     .help = R"(list: the memos of your group (the setting Group) on the section (--section alone) or on the
part line of D-code D and part number P in the section, as the memo registration window lists
them, and the current memos the memo window shows there by group. --json prints one object with
"position", "own" (objects with "code", "text", "endMonth") and "current" ("maker",
"distributor", "dealer").)",
     .options = kMemosListOptions,
     .vehicles = Vehicles::VehicleOrCatalogue,
     .run = &RunMemosList},
    {.name = "memos add",
     .usage = "memos add (vehicle options | --catalogue NO --cd ID) --section S [--dcode D --part P] --text TEXT "
              "[--until YYYYMM] [--json]",
     .summary = "add a memo of your group to a section or a part line",
     .help = R"(add: adds a memo with the checks and messages of the memo registration window: a text of 1 to
100 characters, an end month YYYYMM not before this month (none: 999999, shown to the end).
Prints the new memo code (--json: "code", "text", "endMonth", "marked"). Exit code 1 with the
window's message when refused or failed.)",
     .options = kMemosAddOptions,
     .vehicles = Vehicles::VehicleOrCatalogue,
     .run = &RunMemosAdd},
    {.name = "memos edit",
     .usage = "memos edit CODE (vehicle options | --catalogue NO --cd ID) --text TEXT [--until YYYYMM] [--json]",
     .summary = "change the text and end month of a memo of your group",
     .help = R"(edit: changes the memo CODE of your group in the catalogue, with the checks and messages of
the memo registration window.)",
     .options = kMemosEditOptions,
     .vehicles = Vehicles::VehicleOrCatalogue,
     .operand = "CODE",
     .minOperands = 1,
     .maxOperands = 1,
     .run = &RunMemosEdit},
    {.name = "memos delete",
     .usage = "memos delete CODE (vehicle options | --catalogue NO --cd ID) [--json]",
     .summary = "delete a memo of your group",
     .help = R"(delete: deletes the memo CODE of your group in the catalogue (no question asked).)",
     .vehicles = Vehicles::VehicleOrCatalogue,
     .operand = "CODE",
     .minOperands = 1,
     .maxOperands = 1,
     .run = &RunMemosDelete},
    {.name = "bridge plan",
     .usage = "bridge plan N [--dir FOLDER] [--json]",
     .summary = "show what the DMS link program sends for format N, press by press",
     .help = R"(plan: the presses of the link program (dmsbridge) for the keyboard, clipboard or program-kick
format N over the link files BRGLINK0.TXT to BRGLINK3.TXT in SavePath (or FOLDER): per press the
records it sends, the keystrokes and waits (keyboard), the clipboard text (clipboard; Return is a
CR) or the program's arguments, one each (program kick), then the counter and the main button.
Nothing is typed, copied or started. Exit code 1 with the link program's message when it would not
start ("Invalid startup parameter", "Linkage file does not exist"). --json prints an object with
"no", "name", "type", "window", "className", "program", "total" and "presses" (each with
"button", "first", "count", "header", "trailer", "events", "clipboard" or "arguments", "counter",
"buttonAfter" and "enabledAfter").)",
     .options = kBridgePlanOptions,
     .operand = "N",
     .minOperands = 1,
     .maxOperands = 1,
     .run = &RunBridgePlan},
    {.name = "dms list",
     .usage = "dms list [--menu] [--json]",
     .summary = "list the DMS transfer formats (linkages) of the local folder",
     .help = R"(list: the formats of the parts-list family (types 0 to 3) in number order, with --menu those of
the menu-pricing family (types A to D), as the format editor lists them. --json prints an array of
objects with "no", "name", "type", "typeName", "enabled", "layout", "delimiter", "recordLength",
"lineFeed" and "linesPerSend".)",
     .options = kDmsListOptions,
     .run = &RunDmsList},
    {.name = "dms show",
     .usage = "dms show N [--json]",
     .summary = "print a DMS transfer format with its files and items",
     .help = R"(show: the format N, its files, window or program (kind H, B, T, P) and its items in order with
the instruction of each code. --json prints one object with the fields of dms list and "files" and
"items".)",
     .operand = "N",
     .minOperands = 1,
     .maxOperands = 1,
     .run = &RunDmsShow},
    {.name = "dms add",
     .usage = "dms add NAME --type T [--disabled] [--json]",
     .summary = "create a DMS transfer format with the defaults of its type",
     .help = R"(add: creates the format NAME (at most 10 characters) with the next free number. T is the type:
0 File Interface, 1 Keyboard Interface, 2 Clipboard Interface, 3 Program Kick with Parameter, or
A to D for the same types of the menu-pricing family. It is enabled unless --disabled; a keyboard
format (1, B) is enabled only once its window is named, so it is added with --disabled.)",
     .options = kDmsAddOptions,
     .operand = "NAME",
     .minOperands = 1,
     .maxOperands = 1,
     .run = &RunDmsAdd},
    {.name = "dms update",
     .usage = "dms update N [--name NAME] [--type T] [--enabled | --disabled] [--json]",
     .summary = "change the name, type or enabled flag of a DMS transfer format",
     .help = R"(update: changes the format N as "Update" of the format editor does: what is not given stays. A
format that changes from File Interface to another type gets that type's layout (delimited by
TAB, line feed on); a keyboard format is enabled only when its window is named. --json prints
the format as dms list does.)",
     .options = kDmsUpdateOptions,
     .operand = "N",
     .minOperands = 1,
     .maxOperands = 1,
     .run = &RunDmsUpdate},
    {.name = "dms delete",
     .usage = "dms delete N [--json]",
     .summary = "delete a DMS transfer format with all its files and items",
     .help = R"(delete: removes the format N, its files and its items at once (no question asked).)",
     .operand = "N",
     .minOperands = 1,
     .maxOperands = 1,
     .run = &RunDmsDelete},
    {.name = "dms export",
     .usage = "dms export N FILE [--json]",
     .summary = "write a DMS transfer format to a definition file",
     .help = R"(export: writes the format N as a definition file (records 01, 11, 02, 12, 03, 13, TAB-separated,
CR LF). A value holding a TAB or a line break cannot be written: exit code 1, no file.)",
     .operand = "N FILE",
     .minOperands = 2,
     .maxOperands = 2,
     .run = &RunDmsExport},
    {.name = "dms import",
     .usage = "dms import FILE [--json]",
     .summary = "create a DMS transfer format from a definition file",
     .help = R"(import: creates a format with the next free number from the definition file FILE. The file is
checked whole first (exactly one 11 record before the 12 and 13 records, numbers, positions);
a refused file adds nothing. Prints the new number.)",
     .operand = "FILE",
     .minOperands = 1,
     .maxOperands = 1,
     .run = &RunDmsImport},
    {.name = "dms transfer",
     .usage = "dms transfer N (--job N | --lines FILE [vehicle options]) [--checked LIST] [--out DIR] [--no-start] "
              "[--json]",
     .summary = "transfer a saved job or parts-list lines by DMS transfer format N, as the parts list's \"DMS\" does",
     .help = R"(transfer: writes the files of the DMS transfer format N for the saved job N (--job) or for the
lines of FILE in the input format of tarvo price (--lines, the vehicle from the vehicle options),
as the parts list's "DMS" menu does. --checked: the lines transferred, numbers from 1 separated
by commas (default: every line); header and trailer records take the first line. A File Interface
format (type 0) writes its header, body and trailer files (a name without folder in SavePath)
and starts its program; a keyboard, clipboard or program-kick format (1 to 3) writes
BRGLINK0.TXT to BRGLINK3.TXT into SavePath and runs dmsbridge N from InstallPath/BIN, waiting
until it ends. --out DIR stands for SavePath and the program folder. --no-start writes the files
only. Every file is written in the market's code page (TARVO_CODEPAGE overrides it), all of them
or none. --json prints an object with "format", "status", "files", "lines", "checked",
"program", "arguments" and "message". Exit code 1 with the message when nothing was written or the
program could not be started ("Startup error").)",
     .options = kDmsTransferOptions,
     .vehicles = Vehicles::Optional,
     .operand = "N",
     .minOperands = 1,
     .maxOperands = 1,
     .run = &RunDmsTransfer},
    {.name = "update cd",
     .usage = "update cd ROOT [--first-install] [--dry-run] [--json]",
     .summary = "bring the local tables in line with the first CD at ROOT and stage its programs",
     .help = R"(cd: the updater's CD mode on the first CD at ROOT, as the CD import runs it: VIN_FIELD of the
CD's TRVEPC/SETUP.INI written when it differs; on a server installation (CS=S) the local tables
brought in line with the templates of HDDATA (a table whose layout differs is rebuilt with its rows
carried by field name), the registers and lists copied or merged, the memos, plates and bulletin
rows merged by owner group and the bulletins copied; then BTCEALA.DAT and BTCEDST.DAT copied into
InstallPath and the programs of TRVEPC staged in InstallPath/Work, which "update restart"
installs. --first-install stages nothing. --dry-run changes nothing and says what would be done.
Prints each step, the tables with their layout differences and rows carried, changed, removed,
replaced and appended, and the staged files (--json: one object with "ok", "steps", "tables",
"staged", "vinField", "vinFieldWritten" and "message"). Exit code 1 when a step fails.)",
     .options = kUpdateCdOptions,
     .operand = "ROOT",
     .minOperands = 1,
     .maxOperands = 1,
     .run = &RunUpdateCd},
    {.name = "update restart",
     .usage = "update restart PROGRAM [--no-start] [--json]",
     .summary = "install the staged programs into InstallPath/BIN and start PROGRAM again",
     .help = R"(restart: the updater's restart mode: waits (at most a minute) until the viewer or other
single-instance PROGRAM has ended, installs every file staged in InstallPath/Work into
InstallPath/BIN (each through a temporary copy and a rename, with its run bits), removes the work
folder when all are in (a failure keeps it for the next run), then starts PROGRAM unless
--no-start. --json prints "ok", "callerEnded", "installed", "started" and "message". Exit code 1
when a file cannot be installed or PROGRAM cannot be started.)",
     .options = kUpdateRestartOptions,
     .operand = "PROGRAM",
     .minOperands = 1,
     .maxOperands = 1,
     .run = &RunUpdateRestart},
    {.name = "setup init",
     .usage = "setup init --install DIR [--market CODE] [--json]",
     .summary = "make DIR the installation folder and give a new local folder its tables",
     .help = R"(init: writes InstallPath=DIR into {settings file} (DIR is created), SavePath and LocalPath as
DIR/Save and DIR/Local when they are not set, and SIMUKE with --market. The lists BTCEALA.DAT and
BTCEDST.DAT are taken from the first CD's HDDATA in the CD drives when DIR lacks them; a local
folder without tables gets those of HDDATA and every other local table of the market, empty.)",
     .options = kSetupInitOptions,
     .run = &RunSetupInit},
    {.name = "setup first",
     .usage = "setup first (--server | --client) --folder DIR [--json]",
     .summary = "the first installation's choice: server or client, and the catalogue folder",
     .help = R"(first: as the set-up program's "Installation Type" window: CS becomes S or C, and every
DataPath without a folder gets DIR itself when DIR is a CD drive, else DIR/<identifier>. With no
DataPath at all, the catalogue CDs in the CD drives (server) or the CD folders in DIR (client)
are taken. The settings are written; prints CS and the DataPaths.)",
     .options = kSetupFirstOptions,
     .run = &RunSetupFirst},
    {.name = "setup save",
     .usage = "setup save [--kind S|C] [--save-path DIR] [--local-path DIR] [--row N:ID=DIR]... [KEY=VALUE...] "
              "[--dry-run] [--json]",
     .summary = "change the set-up program's settings through its checks and save them",
     .help = R"(save: the set-up window's fields as the settings show them, changed by the options, then its
OK: the checks in order with their messages (exit code 1 when one fails), the folders created,
the settings written, the local folder moved when --local-path names another one (a folder that
holds tables is refused; a network folder too), the local tables made when the local folder has
none. --row N:ID=DIR sets catalogue row N (N: alone empties it); --bulletin-dir, --backup-dir
tick their boxes, --no-bulletin, --no-backup untick them; --paper-size takes a name (A4) or code;
KEY=VALUE as for tarvo settings set (Country, Language1, Tax1Flag, ...). An old catalogue copy
is deleted only with --delete-old. --dry-run stops after the checks and prints the DataPaths the
save would write. --json prints one object with "ok", "message", "dataPaths", "moved",
"createdTables", "deleted" and "notDeleted".)",
     .options = kSetupSaveOptions,
     .operand = "KEY=VALUE",
     .maxOperands = -1,
     .run = &RunSetupSave},
    {.name = "vehicle",
     .usage = "vehicle (vehicle options) [--json]",
     .summary = "identify a vehicle as the viewer does and print its catalogue and vehicle codes",
     .help = kChoicesHelp,
     .vehicles = Vehicles::Vehicle,
     .run = &RunVehicle},
    {.name = "figure",
     .usage = "figure (vehicle options | --catalogue NO --cd ID) --section S [--figure N] [--dcode D] [--pdf FILE "
              "[--with-picture]] [--json]",
     .summary = "print the illustration list of a section and the parts grid and callouts of a figure, or its printed "
                "parts text as PDF",
     .help = R"(Prints the illustration list of the section, the parts grid of the figure (the section's first
listed figure unless --figure names one) with prices, supersession, marks and notes, and the
callouts of its picture. --dcode shows only the parts of that D-code (several joined by ";").
--json prints one object with "entries", "rows", "partCallouts" and "sectionCallouts".
--pdf writes the printed parts text of the figure instead (--with-picture: the picture page
first, as "Image/Text" prints it); then --json prints "pdf" and "pages".)",
     .options = kFigureOptions,
     .vehicles = Vehicles::VehicleOrCatalogue,
     .run = &RunFigure},
    {.name = "supersession",
     .usage = "supersession PARTNO [vehicle options | --catalogue NO --cd ID] [--tree [--quantity N] [--section S]] "
              "[--json]",
     .summary = "print the supersession chain of a part number and the supersession window's list",
     .help = R"(Follows the supersession steps of the part number (local supersession table, or the external
database when the settings say so) and prints where the chain ends and the list of the
supersession window. The vehicle or catalogue options only choose the language of the names.
--tree prints the parts list's supersession tree of a line of the part number instead (order
quantity N, default 1; section S for the bulletin marks) and the lines "S/S" would leave.)",
     .options = kSupersessionOptions,
     .vehicles = Vehicles::Optional,
     .operand = "PARTNO",
     .minOperands = 1,
     .maxOperands = 1,
     .run = &RunSupersession},
    {.name = "price",
     .usage = "price [FILE] [vehicle options | --catalogue NO --cd ID] [--json]",
     .summary = "price parts-list lines (PARTNO,QTY[,PRICE] or JSON) from the price tables and print the lines, taxes "
                "and totals",
     .help = R"(Prices a parts list and prints every line and the totals with the taxes of the settings (and
of the menu-pricing program outside Japan). The lines come from FILE, or standard input when
FILE is missing or "-": one PARTNO,QTY[,PRICE] per line (part numbers may carry hyphens,
quantities are up to four digits, prices are decimals with "."), or a JSON array of objects
with "partNumber", "quantity" and "price" when the input starts with "[". A line without a
price takes the price of the installation's price table (or the external price query). The
vehicle or catalogue options choose the CD whose price table is used in market TJB without
supersession data (default: the first CD of the settings).
--json prints one object with "lines", "subtotal", "tax1", "tax2", "total" and "note";
amounts are decimal strings.)",
     .vehicles = Vehicles::Optional,
     .operand = "FILE",
     .maxOperands = 1,
     .run = &RunPrice},
    {.name = "estimate",
     .usage = "estimate (--job N | --lines FILE [vehicle options | --catalogue NO --cd ID]) --pdf FILE [--copies N] "
              "[--json]",
     .summary = "write the market's printed estimate of a saved job or of parts-list lines (input of tarvo price) as "
                "PDF",
     .help = R"(Writes the printed estimate of the market (home market: job fields and the price-date note;
other markets: customer fields and the tax block) as PDF. --job: the saved job N with its
vehicle and its lines as they were saved. --lines: the lines come from FILE ("-":
standard input) in the input format of tarvo price (PARTNO,QTY[,PRICE] per line or a JSON
array), priced as tarvo price prices them; the header comes from the vehicle. --copies prints
the estimate that many times, one after the other. --json prints one object with "pdf",
"pages", "copies", "lines", "total" and, outside the home market, "tax1", "tax2" and
"totalIncludingTax".)",
     .options = kEstimateOptions,
     .vehicles = Vehicles::Optional,
     .run = &RunEstimate},
    {.name = "search",
     .usage = "search [vehicle options | --catalogue NO --cd ID] (--section TEXT [--figure N] | --part-name WORDS | "
              "--dcode TEXT | --part-number TEXT) [--all] [--json]",
     .summary = "search by section, part name, D-code or part number as the top screen does (part number without a "
                "vehicle: every catalogue)",
     .help = R"(Searches the vehicle's catalogue as the top screen does: the first of section, part name, D-code
and part number that is not empty (--section "" lists every section). --all also lists the
hits that do not apply to the vehicle (marked "-"). Without a vehicle or catalogue,
--part-number searches every catalogue and lists the catalogues. --json prints an array of
objects. No hit: the top screen's message on standard error, exit code 1.)",
     .options = kSearchOptions,
     .vehicles = Vehicles::Optional,
     .run = &RunSearch},
    {.name = "pictorial-index",
     .usage = "pictorial-index (vehicle options | --catalogue NO --cd ID) [--json]",
     .summary = "print the pictorial-index list of the catalogue with the entries' applicability",
     .help = R"(Prints the pictorial-index list: level (1 top, 2 group, 3 entry), number, name and whether the
entry applies to the vehicle ("-" when not). --json prints an array of objects with "level",
"groupCode", "number", "name" and "applicable". An empty list: exit code 1.)",
     .vehicles = Vehicles::VehicleOrCatalogue,
     .run = &RunPictorialIndex},
    {.name = "bookmarks",
     .usage = "bookmarks [vehicle options | --catalogue NO --cd ID] [--delete N] [--json]",
     .summary = "list the bookmarks (of the catalogue, applicable to the vehicle) or delete one",
     .help = R"(Lists the bookmarks, newest first; with a vehicle or catalogue only those of its catalogue, with
a vehicle only those whose figure applies. --delete N removes bookmark N of that list.
--json prints an array of objects with "no", "displayName", "section", "figure", "note",
"time", "storedTime" and "catalogue".)",
     .options = kBookmarksOptions,
     .vehicles = Vehicles::Optional,
     .run = &RunBookmarks},
    {.name = "dcodes",
     .usage = "dcodes (vehicle options | --catalogue NO --cd ID) [--all] [--json] CODE...",
     .summary = "search up to 100 D-codes or D-code beginnings at once: part lines, figures, numbers to order",
     .help = R"(Searches up to 100 D-codes or D-code beginnings (6 characters: that D-code; fewer: every D-code
starting with them; "EA-1001" as shown is taken as EA1001, letters as capitals) as the
multiple D-code search does, and prints one line per part line and picture: position, D-code,
part name, the number to order (after conversion and supersession, "S" with the number it
started from), quantity, section and figure. A code without results gives one line saying so.
With a vehicle only what applies is listed; --all lists the rest too, marked "-".
--json prints an array of objects with "position", "code", "found", "section", "figure",
"dcode", "partName", "partNumber", "catalogueNumber", "superseded", "quantity" and
"applicable" (and "marker", "supersededFrom", "sectionName", "figureName", "file").)",
     .options = kDCodesOptions,
     .vehicles = Vehicles::VehicleOrCatalogue,
     .operand = "CODE",
     .maxOperands = -1,
     .run = &RunDCodes},
    {.name = "job list",
     .usage = "job list [--number N] [--remark TEXT] [--json]",
     .summary = "list the saved jobs, newest update first",
     .help = R"(list: the jobs, newest update first, as the job list shows them: with --number the job of that
number (an integer, "12" is job 00000012), with --remark those whose remark begins with TEXT.
--json prints an array of objects with "date", "job", "customer", "model", "vin", "plate",
"customerCode", "personInCharge", "partList" and "remark".)",
     .options = kJobListOptions,
     .run = &RunJobList},
    {.name = "job show",
     .usage = "job show N [--json]",
     .summary = "show a saved job with its lines",
     .help = R"(show: the job's header and lines (quantity: the stored catalogue quantity; order quantity;
unit price). --json prints an object with its header fields and "lines".)",
     .operand = "N",
     .minOperands = 1,
     .maxOperands = 1,
     .run = &RunJobShow},
    {.name = "job export",
     .usage = "job export --dir DIR",
     .summary = "export the saved jobs (JOBLST.MT1 and JOBCTL.MST)",
     .help = R"(export: writes JOBLST.MT1 and JOBCTL.MST of every job into DIR in the code page of the market
(TARVO_CODEPAGE overrides it).)",
     .options = kJobExportOptions,
     .json = false,
     .run = &RunJobExport},
    {.name = "handover",
     .usage = "handover KIND (--job N | --lines FILE [vehicle options]) [--out DIR] [--mode M] [--item N] "
              "[--comment TEXT] [--start] [--json]",
     .summary = "write the parts list's hand-over files for the dealer's systems (hit, uoe, mbs, web, ext, csv, bupkg)",
     .help = R"(Writes the files the parts list's "Link" (KIND hit, uoe, mbs, web, ext) or its second button
(csv: "Menu Pricing", VantraTP.CSV; bupkg: "Parts Jobber Software", BUPKG.FIL) hands over, for
the saved job N or for the lines of FILE in the input format of tarvo price (priced as it
prices them, the vehicle from the vehicle options), into the folders of the settings,
"TARVOINI.INI" and TEMP, or all of them into --out DIR. Every file is written whole or not at
all, in the code page of the market (the answer of hit mode 2 in CP932; TARVO_CODEPAGE
overrides both). --mode: the start mode for hit (1 and 3: the job files, 2: the answer file;
default 1). --item: the menu item of uoe (1 order in block, 2 quotation, 3 availability) or
mbs (1 to 4). --comment: the package comment of bupkg (at most 10 bytes). --start starts the
receiving program (or opens the web page) as the viewer does; a program that cannot be started
is "Startup error" and exit code 1. Nothing to write (a folder not set): exit code 1. --json
prints an object with "kind", "status", "files", "lines", "program", "endsViewer",
"clearsList" and "message".)",
     .options = kHandoverOptions,
     .vehicles = Vehicles::Optional,
     .operand = "KIND",
     .minOperands = 1,
     .maxOperands = 1,
     .run = &RunHandover},
    {.name = "linkage resolve",
     .usage = "linkage resolve [--requests FILE] vehicle options [--json]",
     .summary = "resolve a dealer program's request file (QK47RA02.TXT) for a vehicle, as start mode 4 does",
     .help = R"(resolve: reads the request file (--requests, else QK47RA02.TXT in TEMP, in the linkage code page:
CP932 unless TARVO_CODEPAGE says otherwise) and lists the rows the linkage screen shows: per
request the catalogue parts that fit the vehicle (applicable sections and rows, the colour of the
vehicle, conversions, the automatic supersession with its quantity), a row without part for a
request that found nothing, ticked where the request found exactly one part. A file that cannot
be read: exit code 1. --json prints an object with "requests" and "rows".)",
     .options = kLinkageOptions,
     .vehicles = Vehicles::Vehicle,
     .run = &RunLinkageResolve},
    {.name = "linkage choices",
     .usage = "linkage choices ROW [--requests FILE] vehicle options [--json]",
     .summary = "list the supersession choices of a row of tarvo linkage resolve",
     .help = R"(choices: the list of the supersession window for the row (its number in tarvo linkage resolve):
each successor of the row's part number followed to its newest number, with its sequence number,
step quantity and cause. --json prints an object with "row" and "choices".)",
     .options = kLinkageOptions,
     .vehicles = Vehicles::Vehicle,
     .operand = "ROW",
     .minOperands = 1,
     .maxOperands = 1,
     .run = &RunLinkageChoices},
    {.name = "linkage answer",
     .usage = "linkage answer [--requests FILE] [--transfer ROW:SEQ[,SEQ...]]... [--tick ROWS] [--out DIR] "
              "vehicle options [--json]",
     .summary = "write the answer file QK47RA03.TXT for a request file, as the linkage screen's OK does",
     .help = R"(answer: resolves the request file as resolve does, transfers the choices given by --transfer
(ROW:SEQ,SEQ: the sequence numbers of tarvo linkage choices; several --transfer are applied in
order, each to the rows as the ones before left them), ticks the rows of --tick (comma-separated
row numbers after the transfers; without it the rows resolve ticks) and writes QK47RA03.TXT
whole into --out DIR (else TEMP): a part record per ticked row, E001 for a request without
parts, E002 for a request with none of its rows ticked. A quantity that does not fit the record
or a file that cannot be written: exit code 1. --json prints an object with "file" and "rows".)",
     .options = kLinkageAnswerOptions,
     .vehicles = Vehicles::Vehicle,
     .run = &RunLinkageAnswer},
};

// "help" counts only as the first word or after a group word. Read knows only --help and -h, so in
// "tarvo vehicle help" the word is an operand.
bool IsHelp(std::string_view a) { return a == "--help" || a == "-h" || a == "help"; }

// fromStdString reads the bytes as UTF-8.
QString Text(const std::string& bytes) { return QString::fromStdString(bytes); }

// A rate as the number its shortest text says (8.1, not 8.100000381469727).
double RateValue(float rate) { return std::strtod(FormatRate(rate).c_str(), nullptr); }

// The value of a key as `tarvo settings` shows it: secrets masked.
std::string Shown(const TAppEnv& env, const SettingKey& k) {
  // The text comes from SettingText for every type Shown is used for; kKeySecret is a bit of
  // flags, and only that bit switches to the masked form.
  const std::string text = SettingText(env, k);
  return k.flags & kKeySecret ? MaskedSecret(text) : text;
}

// Builds its own viewer TAppEnv, without a TopSession, because this command opens no vehicle. Both
// forms come from the same settings object.
int RunSettings(Call& call) {
  const TAppEnv env(AppProgram::Viewer);
  if (call.json) return call.PrintJson(SettingsToJson(env));
  call.out << SettingsToText(env);
  return kOk;
}

// The command that args name (a command of a group by its first two words, before a command of
// one word of the same name: "settings set" before "settings"); null when none.
const Command* Find(const std::vector<std::string>& args) {
  // Two passes: grouped names first, then single words. Examples: {"settings", "set", "X=1"}
  // matches "settings set"; {"settings", "--json"} finds no grouped name and matches "settings";
  // {"job"} matches neither pass, so null. args must not be empty, which Run checks first.
  for (const bool grouped : {true, false})
    for (const Command& c : kCommands) {
      const std::string_view name = c.name;
      // Only the first blank splits a name, so a name is one group word plus the rest.
      const std::size_t blank = name.find(' ');
      if ((blank != std::string_view::npos) != grouped) continue;
      // A grouped name needs a second argument, so a lone group word never matches it here.
      if (blank == std::string_view::npos
              ? args[0] == name
              : args.size() > 1 && args[0] == name.substr(0, blank) && args[1] == name.substr(blank + 1))
        return &c;
    }
  return nullptr;
}

// Whether args[0] names a group of commands ("job").
bool IsGroup(const std::string& word) {
  // The blank after the word keeps a prefix from matching: "jo" does not name the "job" group.
  for (const Command& c : kCommands)
    if (std::string_view(c.name).starts_with(word + " ")) return true;
  return false;
}

}  // namespace

// A view over the static table, valid for the whole run. The overview and the help texts in
// call.cpp walk it.
std::span<const Command> Commands() { return kCommands; }

// One member per key of SettingKeys. Text and folder keys go through Shown, so secrets are masked;
// numbers and flags are read straight from the TAppEnv member the key points to, chosen by
// std::get on the member-pointer variant. A key whose type does not match the alternative held
// throws std::bad_variant_access, which Run turns into exit code 1.
QJsonObject SettingsToJson(const TAppEnv& env) {
  QJsonObject o;
  for (const SettingKey& k : SettingKeys()) {
    // The name is a string_view, not null-terminated, so its size is passed; its bytes are taken
    // as Latin-1.
    const QString name = QString::fromLatin1(k.name.data(), static_cast<qsizetype>(k.name.size()));
    switch (k.type) {
      case SettingType::Text:
      case SettingType::Folder:
        o.insert(name, Text(Shown(env, k)));
        break;
      case SettingType::Int:
        // Ints become JSON numbers, while the text form prints them through Shown.
        o.insert(name, env.*std::get<std::int32_t TAppEnv::*>(k.member));
        break;
      case SettingType::Rate:
        // Rates become JSON numbers through RateValue; the text form prints them through Shown.
        o.insert(name, RateValue(env.*std::get<float TAppEnv::*>(k.member)));
        break;
      case SettingType::Derived:
        o.insert(name, env.*std::get<bool TAppEnv::*>(k.member));
        break;
      case SettingType::DataPaths: {
        QJsonArray pairs;
        // Each DataPath is a two-element array [id, folder], in settings order; no DataPaths give
        // an empty array.
        for (const DataPathEntry& d : env.DataPaths) pairs.append(QJsonArray{Text(d.Id), Text(d.Folder)});
        o.insert(name, pairs);
        break;
      }
    }
  }
  return o;
}

// One KEY=VALUE line per key, in SettingKeys order. Derived flags print as true or false, and
// every type except DataPaths goes through Shown, so secrets are masked here as in the JSON form.
std::string SettingsToText(const TAppEnv& env) {
  std::ostringstream s;
  for (const SettingKey& k : SettingKeys()) {
    switch (k.type) {
      case SettingType::Derived:
        s << k.name << '=' << (env.*std::get<bool TAppEnv::*>(k.member) ? "true" : "false") << '\n';
        break;
      case SettingType::DataPaths:
        // Each DataPath is its own line, numbered from 1: NAME[1]=ID,FOLDER. With no DataPaths the
        // key prints no line at all.
        for (std::size_t n = 0; n < env.DataPaths.size(); ++n)
          s << k.name << '[' << n + 1 << "]=" << env.DataPaths[n].Id << ',' << env.DataPaths[n].Folder << '\n';
        break;
      default:
        s << k.name << '=' << Shown(env, k) << '\n';
        break;
    }
  }
  return s.str();
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // A bare "tarvo" is wrong usage: the overview goes to err and the exit code is kUsage.
  if (args.empty()) {
    PrintOverview(err);
    return kUsage;
  }
  // Asked-for help goes to out with kOk, unlike the bare call above.
  if (IsHelp(args[0])) {
    PrintOverview(out);
    return kOk;
  }
  if (const Command* c = Find(args)) {
    Call call(*c, out, err);
    // A grouped command uses two words: for "job show 12", Read gets {"12"}.
    const std::size_t words = std::string_view(c->name).find(' ') == std::string_view::npos ? 1 : 2;
    // A code from Read ends the run before the command runs: kOk after help, kUsage after wrong
    // usage.
    if (const std::optional<int> rc = call.Read({args.begin() + static_cast<std::ptrdiff_t>(words), args.end()}))
      return *rc;
    // Only exceptions derived from std::exception are caught here. The run functions otherwise
    // return their own codes.
    try {
      return c->run(call);
    } catch (const std::exception& e) {  // a failure of the data modules: their message, exit 1
      err << e.what() << '\n';
      return kFailed;
    }
  }
  // The first word names a group but no full command matched. "job --help" prints the help of
  // every job command on out; "job" asks which command, and "job frob" names the unknown one, both
  // followed by the group's help on err.
  if (IsGroup(args[0])) {
    if (args.size() > 1 && IsHelp(args[1])) {
      PrintHelp(args[0], out);
      return kOk;
    }
    err << "tarvo " << args[0] << ": "
        << (args.size() > 1 ? "unknown " + args[0] + " command '" + args[1] + "'" : "which " + args[0] + " command?")
        << '\n';
    PrintHelp(args[0], err);
    return kUsage;
  }
  // A word that is neither a command nor a group.
  err << "tarvo: unknown command '" << args[0] << "' (see tarvo --help)\n";
  return kUsage;
}

}  // namespace tarvo::cli
