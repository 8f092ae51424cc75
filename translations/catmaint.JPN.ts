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
</TS>
