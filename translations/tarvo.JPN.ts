<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>TDataTop</name>
    <message>
        <source>Please input the specific vehicle identification information</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFormImageText</name>
    <message>
        <source>No corresponding appropriate part exists</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFormJobList</name>
    <message>
        <source>Failed to read Job.</source>
        <translation>ジョブの読み込みに失敗しました。</translation>
    </message>
</context>
<context>
    <name>TFormPartsAdd</name>
    <message>
        <source>Invalid numeric input %s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ord Qty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Price</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please input part number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value of field &quot;%s&quot; is out of range</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFormTop</name>
    <message>
        <source>No corresponding section exists</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tarvo job</name>
    <message>
        <source>There is no job %s.</source>
        <translation>ジョブ %s はありません。</translation>
    </message>
</context>
<context>
    <name>tarvo::TImageTextPicture</name>
    <message>
        <source>For reference only. Order parts by their part numbers.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
