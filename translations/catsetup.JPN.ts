<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>tarvo::TFormSetup</name>
    <message>
        <source>Vantra Setup</source>
        <translation>Vantra セットアップ</translation>
    </message>
    <message>
        <source>Folders, country, languages and taxes of this installation.</source>
        <translation>このインストールのフォルダー、国、言語、税金の設定です。</translation>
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
