<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>LocalData</name>
    <message>
        <source>The local data are in use by another program.</source>
        <translation>ローカルデータは他のプログラムで使用中です。</translation>
    </message>
    <message>
        <source>The local data cannot be locked: %s</source>
        <translation>ローカルデータをロックできません: %s</translation>
    </message>
    <message>
        <source>The local data folder %s is on a network drive, where the locks that keep programs from spoiling each other&apos;s work are not dependable. Keep the local data on a disk of this computer.</source>
        <translation>ローカルデータのフォルダ %s はネットワークドライブ上にあります。そこではプログラム同士の作業を守るロックが確実に働きません。ローカルデータはこのコンピュータのディスクに置いてください。</translation>
    </message>
</context>
<context>
    <name>TReportPreview</name>
    <message>
        <source>Cannot write %s</source>
        <translation>%s に書き込めません</translation>
    </message>
</context>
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
<context>
    <name>tarvo::TReportPreview</name>
    <message>
        <source>Print Preview</source>
        <translation>印刷プレビュー</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>印刷</translation>
    </message>
    <message>
        <source>Save as PDF</source>
        <translation>PDFとして保存</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>PDFファイル (*.pdf)</translation>
    </message>
</context>
</TS>
