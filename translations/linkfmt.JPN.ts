<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>TDataDMS</name>
    <message>
        <source>Please input &apos;%s&apos;</source>
        <translation>「%s」を入力してください</translation>
    </message>
    <message>
        <source>Please select %s</source>
        <translation>%sを選択してください</translation>
    </message>
    <message>
        <source>%s is an invalid value.</source>
        <translation>%sは無効な値です。</translation>
    </message>
    <message>
        <source>There is no linkage number %s.</source>
        <translation>リンケージ番号 %s はありません。</translation>
    </message>
    <message>
        <source>The local data folder %s cannot be used.</source>
        <translation>ローカルデータフォルダ %s を使用できません。</translation>
    </message>
    <message>
        <source>No further linkage can be added.</source>
        <translation>これ以上リンケージを追加できません。</translation>
    </message>
    <message>
        <source>%s holds a TAB or a line break and cannot be exported.</source>
        <translation>%s にタブまたは改行が含まれているため、エクスポートできません。</translation>
    </message>
    <message>
        <source>Cannot read %s</source>
        <translation>%s を読み込めません</translation>
    </message>
    <message>
        <source>Cannot write %s</source>
        <translation>%s に書き込めません</translation>
    </message>
    <message>
        <source>Line %s of the file is not a linkage definition.</source>
        <translation>ファイルの %s 行目はリンケージ定義ではありません。</translation>
    </message>
    <message>
        <source>The file must hold exactly one linkage record (11) before its file and item records.</source>
        <translation>ファイルには、ファイルと項目のレコードの前にリンケージレコード (11) がちょうど1つ必要です。</translation>
    </message>
    <message>
        <source>Invalid numeric input %s</source>
        <translation>数値の入力が無効です %s</translation>
    </message>
    <message>
        <source>Linkage Name</source>
        <translation>リンケージ名</translation>
    </message>
    <message>
        <source>Linkage Type</source>
        <translation>リンケージタイプ</translation>
    </message>
    <message>
        <source>Fixed Length</source>
        <translation>固定長</translation>
    </message>
    <message>
        <source>Lines per Send</source>
        <translation>送信行数</translation>
    </message>
    <message>
        <source>Delimiter</source>
        <translation>区切り文字</translation>
    </message>
    <message>
        <source>Instruction</source>
        <translation>指示</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>Len</source>
        <translation>長さ</translation>
    </message>
    <message>
        <source>from</source>
        <translation>から</translation>
    </message>
    <message>
        <source>to</source>
        <translation>まで</translation>
    </message>
    <message>
        <source>File Name</source>
        <translation>ファイル名</translation>
    </message>
    <message>
        <source>Window Name</source>
        <translation>ウィンドウ名</translation>
    </message>
</context>
<context>
    <name>TFormEditType</name>
    <message>
        <source>Delete applicable data. <byte value="xd"/>OK?</source>
        <translation>該当データを削除します。<byte value="xd"/>よろしいですか？</translation>
    </message>
    <message>
        <source>File Interface</source>
        <translation>ファイルインターフェース</translation>
    </message>
    <message>
        <source>Keyboard Interface</source>
        <translation>キーボードインターフェース</translation>
    </message>
    <message>
        <source>Clipboard Interface</source>
        <translation>クリップボードインターフェース</translation>
    </message>
    <message>
        <source>Program Kick with Parameter</source>
        <translation>パラメータ付きプログラム起動</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormEditType</name>
    <message>
        <source>DMS Setup</source>
        <translation>DMS 設定</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>Linkage List</source>
        <translation>リンケージ一覧</translation>
    </message>
    <message>
        <source>Linkage Name</source>
        <translation>リンケージ名</translation>
    </message>
    <message>
        <source>Linkage Type</source>
        <translation>リンケージタイプ</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>有効</translation>
    </message>
    <message>
        <source>False</source>
        <translation>いいえ</translation>
    </message>
    <message>
        <source>True</source>
        <translation>はい</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>追加</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>詳細</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>インポート</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>エクスポート</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>すべてのファイル (*)</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormEditDMS</name>
    <message>
        <source>File Interface</source>
        <translation>ファイルインターフェース</translation>
    </message>
    <message>
        <source>Format Type</source>
        <translation>フォーマット種別</translation>
    </message>
    <message>
        <source>CSV</source>
        <translation>CSV</translation>
    </message>
    <message>
        <source>Character</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>TAB</source>
        <translation>TAB</translation>
    </message>
    <message>
        <source>Hex</source>
        <translation>16進</translation>
    </message>
    <message>
        <source>Fixed Length</source>
        <translation>固定長</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>長さ</translation>
    </message>
    <message>
        <source>bytes</source>
        <translation>バイト</translation>
    </message>
    <message>
        <source>Line Feed</source>
        <translation>改行</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>あり</translation>
    </message>
    <message>
        <source>No</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>File Name</source>
        <translation>ファイル名</translation>
    </message>
    <message>
        <source>Header</source>
        <translation>ヘッダー</translation>
    </message>
    <message>
        <source>Body</source>
        <translation>ボディ</translation>
    </message>
    <message>
        <source>Trailer</source>
        <translation>トレーラー</translation>
    </message>
    <message>
        <source>Program Name</source>
        <translation>プログラム名</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>すべてのファイル (*)</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormEditPgmKick</name>
    <message>
        <source>Program Kick with Parameter</source>
        <translation>パラメータ付きプログラム起動</translation>
    </message>
    <message>
        <source>Program Name</source>
        <translation>プログラム名</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>すべてのファイル (*)</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormEditKBClip</name>
    <message>
        <source>Keyboard Interface</source>
        <translation>キーボードインターフェース</translation>
    </message>
    <message>
        <source>Clipboard Interface</source>
        <translation>クリップボードインターフェース</translation>
    </message>
    <message>
        <source>Window Name</source>
        <translation>ウィンドウ名</translation>
    </message>
    <message>
        <source>Control Class Name</source>
        <translation>コントロールクラス名</translation>
    </message>
    <message>
        <source>Lines per Send</source>
        <translation>送信行数</translation>
    </message>
    <message>
        <source>lines</source>
        <translation>行</translation>
    </message>
</context>
<context>
    <name>tarvo::TDetailDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>編集</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
</context>
<context>
    <name>TFormWindowList</name>
    <message>
        <source>The windows cannot be listed: %s</source>
        <translation>ウィンドウを一覧できません: %s</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormWindowList</name>
    <message>
        <source>Window List</source>
        <translation>ウィンドウ一覧</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
</TS>
