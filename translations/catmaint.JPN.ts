<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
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
    <name>TDataModule2</name>
    <message>
        <source>Failed to obtain schema name.</source>
        <translation>スキーマ名を取得できませんでした。</translation>
    </message>
    <message>
        <source>Failed to obtain data set name.</source>
        <translation>データセット名を取得できませんでした。</translation>
    </message>
    <message>
        <source>Failed to obtain User ID.</source>
        <translation>ユーザーIDを取得できませんでした。</translation>
    </message>
    <message>
        <source>Failed to obtain Password.</source>
        <translation>パスワードを取得できませんでした。</translation>
    </message>
    <message>
        <source>The schema name &quot;%s&quot; is not a plain name (letters, digits and &quot;_&quot;).</source>
        <translation>スキーマ名「%s」は単純な名前（英字、数字、「_」）ではありません。</translation>
    </message>
    <message>
        <source>Failed to connect to the central database: %s</source>
        <translation>中央データベースに接続できませんでした: %s</translation>
    </message>
    <message>
        <source>Central database error: %s</source>
        <translation>中央データベースのエラー: %s</translation>
    </message>
    <message>
        <source>Table %s does not exist.</source>
        <translation>テーブル %s がありません。</translation>
    </message>
    <message>
        <source>Table %s has no column %s.</source>
        <translation>テーブル %s に列 %s がありません。</translation>
    </message>
    <message>
        <source>Column %s of table %s is %s instead of %s.</source>
        <translation>列 %s（テーブル %s）は %s です（%s であるべきです）。</translation>
    </message>
    <message>
        <source>Column %s of table %s is not part of its layout.</source>
        <translation>列 %s（テーブル %s）はレイアウトにありません。</translation>
    </message>
    <message>
        <source>The key of table %s is (%s) instead of (%s).</source>
        <translation>テーブル %s のキーは (%s) です（(%s) であるべきです）。</translation>
    </message>
    <message>
        <source>Failed to obtain the CHARSET for the language classification :%s</source>
        <translation>言語区分の文字セットを取得できませんでした :%s</translation>
    </message>
    <message>
        <source>Import skipped because no matching change classification exists.</source>
        <translation>一致する変更区分がないため取込をスキップしました。</translation>
    </message>
    <message>
        <source>The table %s is being imported by another user. Try again when that import has ended.</source>
        <translation>テーブル %s は他のユーザーが取込中です。その取込が終わってから再度実行してください。</translation>
    </message>
    <message>
        <source>The import replaces the whole table %s: its %d rows are removed first.
Continue?</source>
        <translation>取込はテーブル %s 全体を置き換えます。先に %d 件を削除します。
続行しますか？</translation>
    </message>
    <message>
        <source>%d lines could not be converted to the character set of their language; they are in %s.</source>
        <translation>%d 行を言語の文字セットに変換できませんでした。%s に出力しました。</translation>
    </message>
    <message>
        <source>The line has %d values; %d are expected.</source>
        <translation>行の値は %d 個です。%d 個必要です。</translation>
    </message>
    <message>
        <source>%s: &quot;%s&quot; is not a whole number.</source>
        <translation>%s: 「%s」は整数ではありません。</translation>
    </message>
    <message>
        <source>%s: &quot;%s&quot; is not a number of at most %d digits with %d decimal.</source>
        <translation>%s: 「%s」は %d 桁以内（小数 %d 桁）の数値ではありません。</translation>
    </message>
    <message>
        <source>%s: &quot;%s&quot; is longer than %d characters.</source>
        <translation>%s: 「%s」は %d 文字を超えています。</translation>
    </message>
    <message>
        <source>The line is not text of the character set %s.</source>
        <translation>行は文字セット %s のテキストではありません。</translation>
    </message>
    <message>
        <source>The country %s is not in the destination table BTCEDST.</source>
        <translation>国 %s は仕向地テーブル BTCEDST にありません。</translation>
    </message>
    <message>
        <source>%s (%s): the value of %s is longer than the %d characters of the dealers&apos; table.</source>
        <translation>%s (%s): %s の値が販売店テーブルの %d 文字を超えています。</translation>
    </message>
    <message>
        <source>%s (%s): the code page %s cannot hold the line: %s</source>
        <translation>%s (%s): コードページ %s で表せない行です: %s</translation>
    </message>
    <message>
        <source>%s: %s</source>
        <translation>%s: %s</translation>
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
    <message>
        <source>Failed to write %s: %s</source>
        <translation>%s の書き込みに失敗しました: %s</translation>
    </message>
    <message>
        <source>The table %s is not kept in this market.</source>
        <translation>テーブル %s はこの仕向地では使用しません。</translation>
    </message>
    <message>
        <source>The conditions file %s names %s, which is not a column of the table.</source>
        <translation>条件ファイル %s に指定された %s はテーブルの列ではありません。</translation>
    </message>
    <message>
        <source>Import to table (%s) failed: %s</source>
        <translation>テーブル(%s)へのインポートに失敗しました: %s</translation>
    </message>
    <message>
        <source>[%s] %s - created.</source>
        <translation>[%s] %s - 作成しました。</translation>
    </message>
    <message>
        <source>[%s] Starting backup.</source>
        <translation>[%s] バックアップを開始します。</translation>
    </message>
    <message>
        <source>[%s] Backup from: %s</source>
        <translation>[%s] バックアップ元: %s</translation>
    </message>
    <message>
        <source>[%s] Backup to: %s</source>
        <translation>[%s] バックアップ先: %s</translation>
    </message>
    <message>
        <source>[%s] %s - overwritten.</source>
        <translation>[%s] %s - 上書きしました。</translation>
    </message>
    <message>
        <source>[%s] %s - copied.</source>
        <translation>[%s] %s - コピーしました。</translation>
    </message>
    <message>
        <source>[%s] %s - failed.</source>
        <translation>[%s] %s - 失敗しました。</translation>
    </message>
    <message>
        <source>[%s] Backup successfully completed.</source>
        <translation>[%s] バックアップが正常に終了しました。</translation>
    </message>
    <message>
        <source>[%s] Starting restore.</source>
        <translation>[%s] リストアを開始します。</translation>
    </message>
    <message>
        <source>[%s] Restore from: %s</source>
        <translation>[%s] リストア元: %s</translation>
    </message>
    <message>
        <source>[%s] Restore to: %s</source>
        <translation>[%s] リストア先: %s</translation>
    </message>
    <message>
        <source>[%s] Restore successfully completed.</source>
        <translation>[%s] リストアが正常に終了しました。</translation>
    </message>
    <message>
        <source>[%s] %s - removed.</source>
        <translation>[%s] %s - 削除しました。</translation>
    </message>
    <message>
        <source>[%s] Starting copy.</source>
        <translation>[%s] コピーを開始します。</translation>
    </message>
    <message>
        <source>[%s] Copy from: %s</source>
        <translation>[%s] コピー元: %s</translation>
    </message>
    <message>
        <source>[%s] Copy to: %s</source>
        <translation>[%s] コピー先: %s</translation>
    </message>
    <message>
        <source>[%s] %s - Failed to modify file properties.</source>
        <translation>[%s] %s - ファイル属性の変更に失敗しました。</translation>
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
</TS>
