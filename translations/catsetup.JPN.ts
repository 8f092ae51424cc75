<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>TFormSetup</name>
    <message>
        <source>Please select server / client classification</source>
        <translation>サーバー / クライアントの区分を選択してください</translation>
    </message>
    <message>
        <source>Please input %s.</source>
        <translation>%s を入力してください。</translation>
    </message>
    <message>
        <source>Saved Data File Location</source>
        <translation>保存データの場所</translation>
    </message>
    <message>
        <source>Local Data File Location</source>
        <translation>ローカルデータの場所</translation>
    </message>
    <message>
        <source>Bulletin File Location</source>
        <translation>ブレティンファイルの場所</translation>
    </message>
    <message>
        <source>Backup local data</source>
        <translation>ローカルデータをバックアップする</translation>
    </message>
    <message>
        <source>Enable Parts List Export to DMS System</source>
        <translation>部品リストを DMS システムへ出力する</translation>
    </message>
    <message>
        <source>BDE Alias</source>
        <translation>BDE エイリアス</translation>
    </message>
    <message>
        <source>The local data folder %s is on a network drive. Choose a folder on a disk of this computer.</source>
        <translation>ローカルデータフォルダ %s はネットワークドライブ上にあります。このコンピュータのディスク上のフォルダを選択してください。</translation>
    </message>
    <message>
        <source>The folder %s already holds local data. Choose an empty folder for the local data.</source>
        <translation>フォルダ %s には既にローカルデータがあります。ローカルデータには空のフォルダを選択してください。</translation>
    </message>
    <message>
        <source>Cannot create %s folder</source>
        <translation>%s フォルダを作成できません</translation>
    </message>
    <message>
        <source>Cannot delete %s</source>
        <translation>%s を削除できません</translation>
    </message>
    <message>
        <source>Cannot move %s</source>
        <translation>%s を移動できません</translation>
    </message>
    <message>
        <source>%s directory changed.
OK to delete %s?</source>
        <translation>%s のディレクトリが変更されました。
%s を削除してもよろしいですか?</translation>
    </message>
    <message>
        <source>Do you want to delete %s EPC data saved on disk?</source>
        <translation>ディスクに保存された EPC データ %s を削除しますか?</translation>
    </message>
    <message>
        <source>No storage directory for the EPC data has been set up.</source>
        <translation>EPC データの格納ディレクトリが設定されていません。</translation>
    </message>
    <message>
        <source>Cannot write file &quot;%s&quot;.</source>
        <translation>ファイル &quot;%s&quot; に書き込めません。</translation>
    </message>
    <message>
        <source>Cannot create the local tables in %s.</source>
        <translation>%s にローカルテーブルを作成できません。</translation>
    </message>
    <message>
        <source>Select folder where EPC data files reside</source>
        <translation>EPC データファイルのあるフォルダを選択してください</translation>
    </message>
    <message>
        <source>To retrieve catalog data from your CD-ROM, select your CD drive letter. To copy catalog data to your hard disk (recommended), select the drive and folder on your local disk or server disk to install catalog data to.</source>
        <translation>CD-ROM からカタログデータを読む場合は、CD ドライブを選択してください。カタログデータをハードディスクにコピーする場合 (推奨) は、インストール先のローカルディスクまたはサーバーディスクのドライブとフォルダを選択してください。</translation>
    </message>
    <message>
        <source>Select the drive and folder on your server that contains the EPC catalog data.</source>
        <translation>EPC カタログデータのあるサーバーのドライブとフォルダを選択してください。</translation>
    </message>
    <message>
        <source>The location where saved EPC data is stored.  It is used as the linkage between another system (such as DMS).</source>
        <translation>保存された EPC データの格納場所です。他のシステム (DMS など) との連携に使われます。</translation>
    </message>
    <message>
        <source>The location where local data is stored.  Local data includes remarks and bulletins.</source>
        <translation>ローカルデータの格納場所です。ローカルデータには備考とブレティンが含まれます。</translation>
    </message>
    <message>
        <source>Select the checkbox in order to specify the Bulletin file location.</source>
        <translation>ブレティンファイルの場所を指定するにはチェックボックスを選択してください。</translation>
    </message>
    <message>
        <source>Select the Backup local data check box to backup local data.  You must select a different folder from the folder where your local data is stored.</source>
        <translation>ローカルデータをバックアップするには「ローカルデータをバックアップする」を選択してください。ローカルデータの格納フォルダとは別のフォルダを選択してください。</translation>
    </message>
    <message>
        <source>For each CD, select the drive letter and folder to which you want to copy the catalog data. When copying to a CD, select the CD drive letter.</source>
        <translation>CD ごとに、カタログデータのコピー先のドライブとフォルダを選択してください。CD から直接読む場合は CD ドライブを選択してください。</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormInstType</name>
    <message>
        <source>Installation Type</source>
        <translation>インストールの種類</translation>
    </message>
    <message>
        <source>Select Installation Type</source>
        <translation>インストールの種類を選択</translation>
    </message>
    <message>
        <source>Server or Stand alone(Installs catalog data)</source>
        <translation>サーバーまたはスタンドアロン (カタログデータをインストールします)</translation>
    </message>
    <message>
        <source>Client (Used where EPC has been previously setup on a central server - does not re-install catalog data)</source>
        <translation>クライアント (EPC が既にサーバーにセットアップされている場合 - カタログデータは再インストールしません)</translation>
    </message>
    <message>
        <source>Next &gt;&gt;</source>
        <translation>次へ &gt;&gt;</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormSetup</name>
    <message>
        <source>Vantra Setup</source>
        <translation>Vantra セットアップ</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Please select data folder</source>
        <translation>データフォルダを選択してください</translation>
    </message>
    <message>
        <source>Installation Type</source>
        <translation>インストールの種類</translation>
    </message>
    <message>
        <source>Program File Location</source>
        <translation>プログラムの場所</translation>
    </message>
    <message>
        <source>Country</source>
        <translation>国</translation>
    </message>
    <message>
        <source>Paper Size</source>
        <translation>用紙サイズ</translation>
    </message>
    <message>
        <source>Primary Language</source>
        <translation>第一言語</translation>
    </message>
    <message>
        <source>Secondary Language</source>
        <translation>第二言語</translation>
    </message>
    <message>
        <source>Enable Part Supersession Search</source>
        <translation>部品の代替検索を有効にする</translation>
    </message>
    <message>
        <source>Catalog Data File Location</source>
        <translation>カタログデータの場所</translation>
    </message>
    <message>
        <source>Tax1</source>
        <translation>税1</translation>
    </message>
    <message>
        <source>Tax2</source>
        <translation>税2</translation>
    </message>
    <message>
        <source>Tax2 on Tax1</source>
        <translation>税1に税2を課税</translation>
    </message>
    <message>
        <source>Rounding</source>
        <translation>端数処理</translation>
    </message>
    <message>
        <source>Round Up</source>
        <translation>切り上げ</translation>
    </message>
    <message>
        <source>Round Down</source>
        <translation>切り捨て</translation>
    </message>
    <message>
        <source>Round Off</source>
        <translation>四捨五入</translation>
    </message>
    <message>
        <source>Significant Figure</source>
        <translation>有効桁数</translation>
    </message>
    <message>
        <source>Decimal places</source>
        <translation>小数点以下の桁数</translation>
    </message>
    <message>
        <source>Ext Database</source>
        <translation>外部データベース</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>価格</translation>
    </message>
    <message>
        <source>SuperSession</source>
        <translation>代替</translation>
    </message>
    <message>
        <source>UserID</source>
        <translation>ユーザー ID</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>パスワード</translation>
    </message>
    <message>
        <source>R/L Type</source>
        <translation>ハンドル区分</translation>
    </message>
    <message>
        <source>Tax Rates</source>
        <translation>税率</translation>
    </message>
    <message>
        <source>Extended Function</source>
        <translation>拡張機能</translation>
    </message>
    <message>
        <source>Server / Stand-Alone</source>
        <translation>サーバー / スタンドアロン</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>クライアント</translation>
    </message>
    <message>
        <source>One Side (Right Handle or Left Handle)</source>
        <translation>片側 (右ハンドルまたは左ハンドル)</translation>
    </message>
    <message>
        <source>Both</source>
        <translation>両方</translation>
    </message>
    <message>
        <source>CD import</source>
        <translation>CD インポート</translation>
    </message>
</context>
</TS>
