<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>TDMSLinkForm</name>
    <message>
        <source>The keystrokes cannot be typed: there is no X11 display (%s). Nothing was sent.</source>
        <translation>キー入力できません。X11 ディスプレイがありません (%s)。何も送信していません。</translation>
    </message>
    <message>
        <source>The linkage names no window to type into (&quot;Window Name&quot; in the format editor). Nothing was sent.</source>
        <translation>この連携には入力先のウィンドウが設定されていません (フォーマット編集の「ウィンドウ名」)。何も送信していません。</translation>
    </message>
    <message>
        <source>%s Window does not exist</source>
        <translation>%s ウィンドウが存在しません</translation>
    </message>
    <message>
        <source>The keystrokes could not be typed (%s). The batch is not counted as sent.</source>
        <translation>キー入力できませんでした (%s)。このバッチは送信済みになりません。</translation>
    </message>
    <message>
        <source>Startup error</source>
        <translation>起動エラー</translation>
    </message>
</context>
<context>
    <name>TDataDMSLink</name>
    <message>
        <source>Batch Copy</source>
        <translation>一括コピー</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>連携</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>続行</translation>
    </message>
    <message>
        <source>The link program is sending a batch. Start the transfer again when it has finished.</source>
        <translation>連携プログラムが送信中です。終了してからもう一度転送してください。</translation>
    </message>
    <message>
        <source>The running link program cannot be reached: %s</source>
        <translation>実行中の連携プログラムに接続できません: %s</translation>
    </message>
    <message>
        <source>Invalid startup parameter</source>
        <translation>起動パラメータが不正です</translation>
    </message>
    <message>
        <source>Linkage file does not exist</source>
        <translation>連携ファイルが存在しません</translation>
    </message>
    <message>
        <source>The linkage file %s is not text of the system code page</source>
        <translation>連携ファイル %s はシステムのコードページのテキストではありません</translation>
    </message>
</context>
<context>
    <name>tarvo::TDMSLinkForm</name>
    <message>
        <source>Remaining # of records :</source>
        <translation>残りレコード数 :</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>The text of each batch is on the clipboard: paste it into the DMS before you press Exit (the clipboard empties when this program ends).</source>
        <translation>各バッチのテキストはクリップボードにあります。終了を押す前に DMS に貼り付けてください (このプログラムを終了するとクリップボードは空になります)。</translation>
    </message>
</context>
</TS>
