<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>TDataTop</name>
    <message>
        <source>Please input the specific vehicle identification information</source>
        <translation>車両を特定する情報を入力してください</translation>
    </message>
</context>
<context>
    <name>TFormImageText</name>
    <message>
        <source>No corresponding appropriate part exists</source>
        <translation>該当する部品がありません</translation>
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
        <translation>%s の数値入力が正しくありません</translation>
    </message>
    <message>
        <source>Ord Qty</source>
        <translation>注文数</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>価格</translation>
    </message>
    <message>
        <source>Please input part number</source>
        <translation>部品番号を入力してください</translation>
    </message>
    <message>
        <source>Value of field &quot;%s&quot; is out of range</source>
        <translation>フィールド "%s" の値が範囲外です</translation>
    </message>
</context>
<context>
    <name>TFormTop</name>
    <message>
        <source>No corresponding section exists</source>
        <translation>該当するセクションがありません</translation>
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
        <translation>参考図です。部品は部品番号で注文してください。</translation>
    </message>
</context>
</TS>
