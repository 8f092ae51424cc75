<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>tarvo::THelpWindow</name>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>The help file %1 was not found.</source>
        <translation>ヘルプファイル %1 が見つかりません。</translation>
    </message>
    <message>
        <source>The page %1 was not found in the help file %2.</source>
        <translation>ヘルプファイル %2 にページ %1 が見つかりません。</translation>
    </message>
</context>
</TS>
