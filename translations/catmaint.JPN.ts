<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>tarvo::TFormMenu</name>
    <message>
        <source>Data maintenance</source>
        <translation>データメンテナンス</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Part # Conversion</source>
        <translation>部品番号変換</translation>
    </message>
    <message>
        <source>Service Bulletin</source>
        <translation>サービス技術情報</translation>
    </message>
    <message>
        <source>Parts Bulletin</source>
        <translation>部品技術情報</translation>
    </message>
    <message>
        <source>Memo Information</source>
        <translation>メモ情報</translation>
    </message>
    <message>
        <source>License Plate #</source>
        <translation>登録番号</translation>
    </message>
    <message>
        <source>Price Master File</source>
        <translation>価格マスタ</translation>
    </message>
    <message>
        <source>Client Information</source>
        <translation>顧客情報</translation>
    </message>
    <message>
        <source>Supersession</source>
        <translation>代替履歴</translation>
    </message>
    <message>
        <source>Layout settings</source>
        <translation>レイアウト設定</translation>
    </message>
    <message>
        <source>Vantra Setup</source>
        <translation>Vantra 設定</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormSetup</name>
    <message>
        <source>Local Data Setup</source>
        <translation>ローカルデータセットアップ</translation>
    </message>
    <message>
        <source>Supersession</source>
        <translation>代替履歴</translation>
    </message>
    <message>
        <source>Local Parts</source>
        <translation>ローカル部品</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>価格</translation>
    </message>
    <message>
        <source>Bulletin</source>
        <translation>技術情報</translation>
    </message>
    <message>
        <source>Memo</source>
        <translation>メモ</translation>
    </message>
    <message>
        <source>License Plate</source>
        <translation>登録番号</translation>
    </message>
    <message>
        <source>Customer name</source>
        <translation>顧客名</translation>
    </message>
    <message>
        <source>Setup</source>
        <translation>セットアップ</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>loading...</source>
        <translation>読み込み中...</translation>
    </message>
    <message>
        <source>All files (*.*)</source>
        <translation>すべてのファイル (*.*)</translation>
    </message>
    <message>
        <source>CSV files (*.CSV)</source>
        <translation>CSV ファイル (*.CSV)</translation>
    </message>
    <message>
        <source>Please specify file name.</source>
        <translation>ファイル名を指定してください。</translation>
    </message>
    <message>
        <source>Please select local data to import.</source>
        <translation>取り込むローカルデータを選択してください。</translation>
    </message>
    <message>
        <source>Local data import successfully completed.</source>
        <translation>ローカルデータの取り込みが正常に終了しました。</translation>
    </message>
    <message>
        <source>Local data import cancelled.</source>
        <translation>ローカルデータの取り込みを中止しました。</translation>
    </message>
    <message>
        <source>Local data import failed.</source>
        <translation>ローカルデータの取り込みに失敗しました。</translation>
    </message>
</context>
<context>
    <name>TDataModule1</name>
    <message>
        <source>Failed to obtain country.</source>
        <translation>国を取得できませんでした。</translation>
    </message>
    <message>
        <source>Failed to obtain language.</source>
        <translation>言語を取得できませんでした。</translation>
    </message>
    <message>
        <source>Failed to obtain destination.</source>
        <translation>仕向地を取得できませんでした。</translation>
    </message>
    <message>
        <source>Invalid startup parameter</source>
        <translation>起動パラメータが正しくありません</translation>
    </message>
    <message>
        <source>Drive does not exist.</source>
        <translation>ドライブが存在しません。</translation>
    </message>
    <message>
        <source>Failed to create %s</source>
        <translation>%s を作成できませんでした</translation>
    </message>
    <message>
        <source>Not authorized to access database.</source>
        <translation>データベースへのアクセス権限がありません。</translation>
    </message>
    <message>
        <source>%s does not exist.</source>
        <translation>%s が存在しません。</translation>
    </message>
    <message>
        <source>Startup error</source>
        <translation>起動エラー</translation>
    </message>
    <message>
        <source>TC</source>
        <translation>TC</translation>
    </message>
    <message>
        <source>Distributor</source>
        <translation>ディストリビュータ</translation>
    </message>
    <message>
        <source>Dealer</source>
        <translation>ディーラー</translation>
    </message>
</context>
<context>
    <name>TDataModule3</name>
    <message>
        <source>Failed to obtain DB path.</source>
        <translation>DB パスを取得できませんでした。</translation>
    </message>
    <message>
        <source>[%s] Import file: %s</source>
        <translation>[%s] 取込ファイル: %s</translation>
    </message>
    <message>
        <source>[%s] file not found.</source>
        <translation>[%s] ファイルが見つかりません。</translation>
    </message>
    <message>
        <source>[%s] Start: Starting import to table (%s) in %s mode.</source>
        <translation>[%s] 開始: テーブル (%s) への取り込みを %s モードで開始します。</translation>
    </message>
    <message>
        <source>[%s] Import conditions are shown below.</source>
        <translation>[%s] 取込条件は次のとおりです。</translation>
    </message>
    <message>
        <source>Import skipped because no matching conditions exists.</source>
        <translation>条件に一致しないため取り込みをスキップしました。</translation>
    </message>
    <message>
        <source>Import skipped because no %s data exists.</source>
        <translation>%s のデータではないため取り込みをスキップしました。</translation>
    </message>
    <message>
        <source>Error occurred when reading line %s.</source>
        <translation>%s 行目の読み込み中にエラーが発生しました。</translation>
    </message>
    <message>
        <source>Data layout and table layout do not match.</source>
        <translation>データレイアウトとテーブルレイアウトが一致しません。</translation>
    </message>
    <message>
        <source>Import from %s cancelled.</source>
        <translation>%s からの取り込みを中止しました。</translation>
    </message>
    <message>
        <source>[%s] Total No. of items: %d  Items Added: %d  Items Updated: %d  Items Skipped: %d</source>
        <translation>[%s] 総件数: %d  追加: %d  更新: %d  スキップ: %d</translation>
    </message>
    <message>
        <source>[%s] End: Completed import to table (%s).</source>
        <translation>[%s] 終了: テーブル (%s) への取り込みが完了しました。</translation>
    </message>
    <message>
        <source>%s The following error occurred when reading this line.
%s
Ignore this line to continue?</source>
        <translation>%s 行目の読み込み中に次のエラーが発生しました。
%s
この行を無視して続行しますか?</translation>
    </message>
    <message>
        <source>Backup not specified.
Will continue without backing up.</source>
        <translation>バックアップが指定されていません。
バックアップせずに続行します。</translation>
    </message>
    <message>
        <source>Backup not specified.
If importing fails, unable to recover.
OK?</source>
        <translation>バックアップが指定されていません。
取り込みに失敗した場合、元に戻せません。
よろしいですか?</translation>
    </message>
    <message>
        <source>[%s] Table (%s) successfully packed.</source>
        <translation>[%s] テーブル (%s) を最適化しました。</translation>
    </message>
    <message>
        <source>[%s] Failed to pack table (%s).</source>
        <translation>[%s] テーブル (%s) を最適化できませんでした。</translation>
    </message>
    <message>
        <source>Import to %s failed.
Continue with import?</source>
        <translation>%s への取り込みに失敗しました。
取り込みを続行しますか?</translation>
    </message>
</context>
<context>
    <name>tarvo::TDlgLocalTransfer</name>
    <message>
        <source>Import</source>
        <translation>インポート</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>エクスポート</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>種類</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>ファイル名</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>置換</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>All Data</source>
        <translation>全データ</translation>
    </message>
    <message>
        <source>Selected Data</source>
        <translation>選択データ</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>バックアップ</translation>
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
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>Importing</source>
        <translation>インポート中</translation>
    </message>
    <message>
        <source>Exporting</source>
        <translation>エクスポート中</translation>
    </message>
    <message>
        <source>All files (*.*)</source>
        <translation>すべてのファイル (*.*)</translation>
    </message>
    <message>
        <source>CSV files (*.CSV)</source>
        <translation>CSV ファイル (*.CSV)</translation>
    </message>
</context>
<context>
    <name>tarvo::TDlgLocalExport</name>
    <message>
        <source>Please specify file name.</source>
        <translation>ファイル名を指定してください。</translation>
    </message>
    <message>
        <source>%s is already saved.
Overwrite?</source>
        <translation>%s はすでに保存されています。
上書きしますか?</translation>
    </message>
    <message>
        <source>Failed to delete %s.</source>
        <translation>%s を削除できませんでした。</translation>
    </message>
    <message>
        <source>%s does not exist.
Create?</source>
        <translation>%s が存在しません。
作成しますか?</translation>
    </message>
    <message>
        <source>Export to %s successfully completed.</source>
        <translation>%s へのエクスポートが正常に終了しました。</translation>
    </message>
    <message>
        <source>The data to be exported was not found.</source>
        <translation>エクスポートするデータが見つかりませんでした。</translation>
    </message>
    <message>
        <source>Export to %s failed.</source>
        <translation>%s へのエクスポートに失敗しました。</translation>
    </message>
    <message>
        <source>Export to %s cancelled.</source>
        <translation>%s へのエクスポートを中止しました。</translation>
    </message>
</context>
<context>
    <name>tarvo::TDlgLocalImport</name>
    <message>
        <source>Please specify file name.</source>
        <translation>ファイル名を指定してください。</translation>
    </message>
    <message>
        <source>The specified file is generated under the following conditions.</source>
        <translation>指定されたファイルは次の条件で作成されています。</translation>
    </message>
    <message>
        <source>Some data may be lost upon execution.
 Do you want to continue?</source>
        <translation>実行すると一部のデータが失われる可能性があります。
続行しますか?</translation>
    </message>
    <message>
        <source>Import from %s successfully completed.</source>
        <translation>%s からのインポートが正常に終了しました。</translation>
    </message>
    <message>
        <source>Import from %s failed.</source>
        <translation>%s からのインポートに失敗しました。</translation>
    </message>
    <message>
        <source>Import from %s cancelled.</source>
        <translation>%s からのインポートを中止しました。</translation>
    </message>
</context>
</TS>
