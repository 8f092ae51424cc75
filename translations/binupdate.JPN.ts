<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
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
    <message>
        <source>Incorrect parameter number</source>
        <translation>パラメーターの数が正しくありません</translation>
    </message>
</context>
</TS>
