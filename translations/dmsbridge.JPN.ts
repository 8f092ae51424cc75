<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>tarvo::TDMSLinkForm</name>
    <message>
        <source>Remaining # of records :</source>
        <translation>残りレコード数 :</translation>
    </message>
    <message>
        <source>Batch Copy</source>
        <translation>一括コピー</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>終了</translation>
    </message>
</context>
</TS>
