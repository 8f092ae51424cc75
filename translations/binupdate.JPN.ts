<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>TFormSetup</name>
    <message>
        <source>Incorrect parameter number</source>
        <translation>パラメーターの数が正しくありません</translation>
    </message>
    <message>
        <source>Updating program</source>
        <translation>プログラムを更新しています</translation>
    </message>
    <message>
        <source>Update interrupted</source>
        <translation>更新が中断されました</translation>
    </message>
    <message>
        <source>Copying...</source>
        <translation>コピー中...</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>変換</translation>
    </message>
    <message>
        <source>Merge...</source>
        <translation>マージ中...</translation>
    </message>
    <message>
        <source>Cannot copy %s file</source>
        <translation>%s ファイルをコピーできません</translation>
    </message>
    <message>
        <source>Cannot create %s folder</source>
        <translation>%s フォルダーを作成できません</translation>
    </message>
    <message>
        <source>Startup error</source>
        <translation>起動エラー</translation>
    </message>
    <message>
        <source>The steering side of the CD cannot be read from %s.</source>
        <translation>CD のハンドル位置を %s から読み取れません。</translation>
    </message>
    <message>
        <source>The bulletin folder is not set; the bulletins are not copied.</source>
        <translation>ブリテンフォルダーが設定されていないため、ブリテンはコピーされません。</translation>
    </message>
    <message>
        <source>%s is not set in the settings.</source>
        <translation>%s が設定されていません。</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormSetup</name>
    <message>
        <source>TARVO EPC Update</source>
        <translation>TARVO EPC アップデート</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
</context>
</TS>
