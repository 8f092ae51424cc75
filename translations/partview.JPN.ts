<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>TDataDmsTransfer</name>
    <message>
        <source>The character &quot;%s&quot; cannot be written in the code page of the transfer files.</source>
        <translation>文字「%s」は転送ファイルのコードページで書き込めません。</translation>
    </message>
    <message>
        <source>The file name &quot;%s&quot; of the linkage names no folder here.</source>
        <translation>リンケージのファイル名「%s」はこのコンピューターのフォルダーを指していません。</translation>
    </message>
</context>
<context>
    <name>TDataHandover</name>
    <message>
        <source>The address of the web ordering service is not set (%s).</source>
        <translation>Web発注サービスのアドレスが設定されていません（%s）。</translation>
    </message>
    <message>
        <source>The character &quot;%s&quot; cannot be written in the code page of the hand-over files.</source>
        <translation>文字「%s」は連携ファイルの文字コードで書き込めません。</translation>
    </message>
    <message>
        <source>The comment &quot;%s&quot; is longer than the hand-over file takes (10 bytes).</source>
        <translation>コメント「%s」は連携ファイルの長さ（10バイト）を超えています。</translation>
    </message>
    <message>
        <source>The quantity of part %s does not fit the hand-over file (0 to 99999).</source>
        <translation>部品 %s の数量は連携ファイルに書き込めません（0～99999）。</translation>
    </message>
</context>
<context>
    <name>TDataHitRenkei</name>
    <message>
        <source>The file %s cannot be read.</source>
        <translation>ファイル %s を読み込めません。</translation>
    </message>
    <message>
        <source>The linkage file could not be read.</source>
        <translation>連携ファイルの読み込みに失敗しました</translation>
    </message>
    <message>
        <source>The quantity of part %s does not fit the answer (0 to 99).</source>
        <translation>部品 %s の数量は回答ファイルに書き込めません（0～99）。</translation>
    </message>
    <message>
        <source>The character &quot;%s&quot; cannot be written in the code page of the hand-over files.</source>
        <translation>文字「%s」は連携ファイルの文字コードで書き込めません。</translation>
    </message>
</context>
<context>
    <name>TDataImageText</name>
    <message>
        <source>Interior Color </source>
        <translation>内装色 </translation>
    </message>
    <message>
        <source>Exterior Color </source>
        <translation>外装色 </translation>
    </message>
    <message>
        <source>Generic Part (%s)</source>
        <translation>汎用部品 (%s)</translation>
    </message>
    <message>
        <source>Rebuild Part (%s)</source>
        <translation>リビルト部品 (%s)</translation>
    </message>
    <message>
        <source>LOCAL</source>
        <translation>ローカル</translation>
    </message>
</context>
<context>
    <name>TDataJobs</name>
    <message>
        <source>Job %s cannot be exported:</source>
        <translation>ジョブ %s を出力できません:</translation>
    </message>
    <message>
        <source>the character &quot;%s&quot; cannot be written in the code page of the export files.</source>
        <translation>文字「%s」は出力ファイルのコードページで書き込めません。</translation>
    </message>
</context>
<context>
    <name>TDataPartsList</name>
    <message>
        <source>&apos;%s&apos; is not a valid floating point value</source>
        <translation>&apos;%s&apos; は有効な小数値ではありません</translation>
    </message>
    <message>
        <source>&apos;%s&apos; is not a valid integer value</source>
        <translation>&apos;%s&apos; は有効な整数値ではありません</translation>
    </message>
    <message>
        <source>(%s/%s Current Price. Consumption tax not included.)</source>
        <translation>(%s/%s 現在の価格。消費税は含まれていません。)</translation>
    </message>
</context>
<context>
    <name>TDataTop</name>
    <message>
        <source>CD not imported. Please import CD.</source>
        <translation>CD がインポートされていません。CD をインポートしてください。</translation>
    </message>
    <message>
        <source>Please import A1 CD.</source>
        <translation>A1 CD をインポートしてください。</translation>
    </message>
    <message>
        <source>Cannot find %s path</source>
        <translation>%s のパスが見つかりません</translation>
    </message>
    <message>
        <source>Incorrect CD version</source>
        <translation>CD のバージョンが正しくありません</translation>
    </message>
    <message>
        <source>Please insert %s CD</source>
        <translation>%s CD を挿入してください</translation>
    </message>
    <message>
        <source>Failed to obtain catalog for model/category : %s</source>
        <translation>型式/類別 : %s のカタログを取得できませんでした</translation>
    </message>
    <message>
        <source>Several catalogs exist for the specified model category. Please use VIN search.</source>
        <translation>指定された型式/類別には複数のカタログがあります。VIN で検索してください。</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%s&quot;</source>
        <translation>ファイル &quot;%s&quot; を開けません</translation>
    </message>
    <message>
        <source>Failed to obtain the catalog No for VIN : %s</source>
        <translation>VIN : %s のカタログ番号を取得できませんでした</translation>
    </message>
    <message>
        <source>No VIN exists for that License Plate No</source>
        <translation>このナンバープレートに該当する VIN がありません</translation>
    </message>
    <message>
        <source>No VIN exists for the Customer Name</source>
        <translation>この顧客名に該当する VIN がありません</translation>
    </message>
    <message>
        <source>The model/category must be 7 digits or more</source>
        <translation>型式/類別は 7 桁以上で入力してください</translation>
    </message>
    <message>
        <source>Please input the specific vehicle identification information</source>
        <translation>車両を特定する情報を入力してください</translation>
    </message>
    <message>
        <source>Cannot obtain car type data</source>
        <translation>車種データを取得できません</translation>
    </message>
</context>
<context>
    <name>TExtDB</name>
    <message>
        <source>External database: no connection service is configured (&quot;BDEAlias&quot; is empty)</source>
        <translation>外部データベース: 接続サービスが設定されていません (&quot;BDEAlias&quot; が空です)</translation>
    </message>
    <message>
        <source>External database &quot;%s&quot; is unreachable:</source>
        <translation>外部データベース &quot;%s&quot; に接続できません:</translation>
    </message>
    <message>
        <source>External database &quot;%s&quot;:</source>
        <translation>外部データベース &quot;%s&quot;:</translation>
    </message>
</context>
<context>
    <name>TFormBackupReload</name>
    <message>
        <source>There is no disc in Drive %s</source>
        <translation>ドライブ %s にディスクがありません</translation>
    </message>
    <message>
        <source>An error has occurred in Drive %s</source>
        <translation>ドライブ %s でエラーが発生しました</translation>
    </message>
    <message>
        <source>(no removable drive)</source>
        <translation>(リムーバブルドライブなし)</translation>
    </message>
    <message>
        <source>There is no backup data in Drive %s</source>
        <translation>ドライブ %s にバックアップデータがありません</translation>
    </message>
    <message>
        <source>Job data backed up</source>
        <translation>ジョブデータをバックアップしました</translation>
    </message>
    <message>
        <source>Memo data backed up</source>
        <translation>メモデータをバックアップしました</translation>
    </message>
    <message>
        <source>Job data reloaded</source>
        <translation>ジョブデータをリロードしました</translation>
    </message>
    <message>
        <source>Memo data reloaded</source>
        <translation>メモデータをリロードしました</translation>
    </message>
</context>
<context>
    <name>TFormBuhinPKG</name>
    <message>
        <source>The comment may be at most 10 characters long (5 double-byte characters).</source>
        <translation>コメントは半角10文字（全角5文字）以内で入力してください。</translation>
    </message>
</context>
<context>
    <name>TFormBulletinHit</name>
    <message>
        <source>Startup error</source>
        <translation>起動エラー</translation>
    </message>
    <message>
        <source>Please select bulletin</source>
        <translation>ブルテンを選択してください</translation>
    </message>
</context>
<context>
    <name>TFormDCodeEntry</name>
    <message>
        <source>D-Code has not been entered.<byte value="xd"/>Please enter a D-Code and perform the search again.</source>
        <translation>Dコードが入力されていません。<byte value="xd"/>Dコードを入力して、もう一度検索してください。</translation>
    </message>
    <message>
        <source>Up to 100 D-Codes can be entered</source>
        <translation>Dコードは 100 件まで入力できます</translation>
    </message>
</context>
<context>
    <name>TFormDCodeSel</name>
    <message>
        <source>The corresponding D-Code does not exist</source>
        <translation>該当するDコードがありません</translation>
    </message>
    <message>
        <source>A quantity has not been entered</source>
        <translation>数量が入力されていません</translation>
    </message>
</context>
<context>
    <name>TFormDataSetup</name>
    <message>
        <source>Please input correct TP and password.
Please check with TP if unknown.</source>
        <translation>正しいTPとパスワードを入力してください。
ご不明な場合はTPにご確認ください。</translation>
    </message>
    <message>
        <source>Please insert %s into CD drive.</source>
        <translation>%s をCDドライブに挿入してください。</translation>
    </message>
    <message>
        <source>Supersession CD</source>
        <translation>部品代替CD</translation>
    </message>
    <message>
        <source>Old CD inserted.
Overwrite?</source>
        <translation>古いCDが挿入されています。
上書きしますか?</translation>
    </message>
    <message>
        <source>CD already imported.
Overwrite?</source>
        <translation>このCDは取込済みです。
上書きしますか?</translation>
    </message>
    <message>
        <source>Cannot copy %s file</source>
        <translation>ファイル %s をコピーできません</translation>
    </message>
    <message>
        <source>Cannot create %s folder</source>
        <translation>フォルダ %s を作成できません</translation>
    </message>
    <message>
        <source>Cannot delete file in %s </source>
        <translation>%s 内のファイルを削除できません </translation>
    </message>
    <message>
        <source>Startup error</source>
        <translation>起動エラー</translation>
    </message>
    <message>
        <source>Import successfully completed</source>
        <translation>取込が正常に終了しました</translation>
    </message>
    <message>
        <source>The CD identification file %s has no valid version or month.</source>
        <translation>CD識別ファイル %s のバージョンまたは年月が正しくありません。</translation>
    </message>
    <message>
        <source> Copying...</source>
        <translation> コピー中...</translation>
    </message>
    <message>
        <source> Deleting...</source>
        <translation> 削除中...</translation>
    </message>
</context>
<context>
    <name>TFormEditMemo</name>
    <message>
        <source>Please select relevant Memo</source>
        <translation>該当するメモを選択してください</translation>
    </message>
    <message>
        <source>Please input Memo description</source>
        <translation>メモ内容を入力してください</translation>
    </message>
    <message>
        <source>Please enter within 100 characters</source>
        <translation>100文字以内で入力してください</translation>
    </message>
    <message>
        <source>Please specify a display end date after this month</source>
        <translation>表示終了日は今月以降を指定してください</translation>
    </message>
    <message>
        <source>Failed to add Memo</source>
        <translation>メモの追加に失敗しました</translation>
    </message>
    <message>
        <source>Failed to save Memo</source>
        <translation>メモの保存に失敗しました</translation>
    </message>
    <message>
        <source>Failed to delete Memo</source>
        <translation>メモの削除に失敗しました</translation>
    </message>
</context>
<context>
    <name>TFormHitRenkei</name>
    <message>
        <source>The specified VIN does not exist.</source>
        <translation>指定されたVINは存在しません</translation>
    </message>
</context>
<context>
    <name>TFormJobList</name>
    <message>
        <source>Selected job will be deleted. 
OK?</source>
        <translation>選択したジョブを削除します。
よろしいですか？</translation>
    </message>
    <message>
        <source>Failed to save Job.</source>
        <translation>ジョブの保存に失敗しました。</translation>
    </message>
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
        <translation>フィールド &quot;%s&quot; の値が範囲外です</translation>
    </message>
</context>
<context>
    <name>TFormPartsList</name>
    <message>
        <source>All parts will be deleted.
OK?</source>
        <translation>すべての部品を削除します。
よろしいですか?</translation>
    </message>
    <message>
        <source>Please select part</source>
        <translation>部品を選択してください</translation>
    </message>
    <message>
        <source>All contents since saving the last Job will be discarded.
OK?</source>
        <translation>最後にジョブを保存した後の内容はすべて破棄されます。
よろしいですか?</translation>
    </message>
</context>
<context>
    <name>TFormPrevList</name>
    <message>
        <source>Do you really want to delete the bookmark?</source>
        <translation>ブックマークを削除してもよろしいですか?</translation>
    </message>
</context>
<context>
    <name>TFormSaveJob</name>
    <message>
        <source>Failed to save Job.</source>
        <translation>ジョブの保存に失敗しました。</translation>
    </message>
</context>
<context>
    <name>TFormSetting</name>
    <message>
        <source>Please input %s.</source>
        <translation>%sを入力してください。</translation>
    </message>
    <message>
        <source>Country</source>
        <translation>国</translation>
    </message>
    <message>
        <source>First Language</source>
        <translation>第1言語</translation>
    </message>
    <message>
        <source>Secondary Language</source>
        <translation>第2言語</translation>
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
        <source>Significant Figure</source>
        <translation>有効桁数</translation>
    </message>
    <message>
        <source>Please set up Supersession CD.</source>
        <translation>部品番号変更 CD をセットアップしてください。</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%s&quot;.</source>
        <translation>ファイル &quot;%s&quot; を開けません。</translation>
    </message>
    <message>
        <source>The file &quot;%s&quot; is neither UTF-8 nor in the code page of the market.</source>
        <translation>ファイル &quot;%s&quot; は UTF-8 でも市場のコードページでもありません。</translation>
    </message>
    <message>
        <source>Cannot write file &quot;%s&quot;.</source>
        <translation>ファイル &quot;%s&quot; に書き込めません。</translation>
    </message>
</context>
<context>
    <name>TFormTop</name>
    <message>
        <source>No corresponding section exists</source>
        <translation>該当するセクションがありません</translation>
    </message>
    <message>
        <source>No corresponding part name exists</source>
        <translation>該当する部品名称がありません</translation>
    </message>
    <message>
        <source>No corresponding D-Code exists</source>
        <translation>該当するDコードがありません</translation>
    </message>
    <message>
        <source>No corresponding part numbers exist</source>
        <translation>該当する部品番号がありません</translation>
    </message>
    <message>
        <source>The part number must be 9 digits or more</source>
        <translation>部品番号は9桁以上で入力してください</translation>
    </message>
    <message>
        <source>No corresponding part numbers exist on the CD or the hard disk, which is currently selected</source>
        <translation>選択中のCDまたはハードディスクに該当する部品番号がありません</translation>
    </message>
    <message>
        <source>Please input search condition</source>
        <translation>検索条件を入力してください</translation>
    </message>
    <message>
        <source>Processing</source>
        <translation>処理中</translation>
    </message>
    <message>
        <source>Startup error</source>
        <translation>起動エラー</translation>
    </message>
</context>
<context>
    <name>TRepEstimate</name>
    <message>
        <source>Tax1</source>
        <translation>税1</translation>
    </message>
    <message>
        <source>Tax2</source>
        <translation>税2</translation>
    </message>
    <message>
        <source>Total (including Tax)</source>
        <translation>税込合計</translation>
    </message>
    <message>
        <source>Part Name</source>
        <translation>部品名称</translation>
    </message>
    <message>
        <source>Part No</source>
        <translation>部品番号</translation>
    </message>
    <message>
        <source>Ord Qty</source>
        <translation>注文数</translation>
    </message>
    <message>
        <source>Unit Price</source>
        <translation>単価</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>金額</translation>
    </message>
    <message>
        <source>D-Code</source>
        <translation>Dコード</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>合計</translation>
    </message>
    <message>
        <source>Page : </source>
        <translation>ページ : </translation>
    </message>
    <message>
        <source>Quotation</source>
        <translation>御見積書</translation>
    </message>
    <message>
        <source>VIN</source>
        <translation>VIN</translation>
    </message>
    <message>
        <source>Model Category</source>
        <translation>型式類別</translation>
    </message>
    <message>
        <source>Exterior Color</source>
        <translation>外装色</translation>
    </message>
    <message>
        <source>Interior Color</source>
        <translation>内装色</translation>
    </message>
    <message>
        <source>Customer Code</source>
        <translation>得意先コード</translation>
    </message>
    <message>
        <source>Charge Code</source>
        <translation>担当者コード</translation>
    </message>
    <message>
        <source>Remarks</source>
        <translation>備考</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日付</translation>
    </message>
    <message>
        <source>Customer Name</source>
        <translation>お客様名</translation>
    </message>
    <message>
        <source>Zip code</source>
        <translation>郵便番号</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>住所</translation>
    </message>
    <message>
        <source>Tel No1.</source>
        <translation>電話番号1</translation>
    </message>
    <message>
        <source>Tel No2.</source>
        <translation>電話番号2</translation>
    </message>
    <message>
        <source>License Plate No.</source>
        <translation>ナンバープレート</translation>
    </message>
    <message>
        <source>Model Year</source>
        <translation>車名・年式</translation>
    </message>
</context>
<context>
    <name>TRepPrintText</name>
    <message>
        <source>Page : </source>
        <translation>ページ : </translation>
    </message>
    <message>
        <source>D-Code</source>
        <translation>Dコード</translation>
    </message>
    <message>
        <source>Part Name / Part No / Description</source>
        <translation>部品名称 / 部品番号 / 説明</translation>
    </message>
    <message>
        <source>QTY</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>Info.</source>
        <translation>情報</translation>
    </message>
    <message>
        <source>S/S</source>
        <translation>S/S</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>価格</translation>
    </message>
</context>
<context>
    <name>VehicleCaption</name>
    <message>
        <source>License Plate</source>
        <translation>ナンバープレート</translation>
    </message>
    <message>
        <source>Customer</source>
        <translation>顧客</translation>
    </message>
    <message>
        <source>model/category</source>
        <translation>型式/類別</translation>
    </message>
</context>
<context>
    <name>partview</name>
    <message>
        <source>Invalid startup parameter</source>
        <translation>起動パラメータが正しくありません</translation>
    </message>
</context>
<context>
    <name>tarvo::TDlgSelCatalog</name>
    <message>
        <source>Model Name Selection</source>
        <translation>車種選択</translation>
    </message>
    <message>
        <source>Model Name Index</source>
        <translation>車種名一覧</translation>
    </message>
    <message>
        <source>Catalog Index</source>
        <translation>カタログ一覧</translation>
    </message>
    <message>
        <source>Prod</source>
        <translation>生産</translation>
    </message>
    <message>
        <source>MY</source>
        <translation>年式</translation>
    </message>
    <message>
        <source>CarLine</source>
        <translation>カーライン</translation>
    </message>
    <message>
        <source>Catalog #</source>
        <translation>カタログ番号</translation>
    </message>
    <message>
        <source>CD #</source>
        <translation>CD 番号</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormAIC</name>
    <message>
        <source>VIN</source>
        <translation>VIN</translation>
    </message>
    <message>
        <source>Model Name</source>
        <translation>車種名</translation>
    </message>
    <message>
        <source>Production Date</source>
        <translation>生産日</translation>
    </message>
    <message>
        <source>MSC</source>
        <translation>MSC</translation>
    </message>
    <message>
        <source>Exterior Color</source>
        <translation>外装色</translation>
    </message>
    <message>
        <source>Interior Color</source>
        <translation>内装色</translation>
    </message>
    <message>
        <source>Type of Seat</source>
        <translation>シート</translation>
    </message>
    <message>
        <source>Type of Door Trim</source>
        <translation>ドアトリム</translation>
    </message>
    <message>
        <source>Catalog No</source>
        <translation>カタログ番号</translation>
    </message>
    <message>
        <source>Grade/Limited Version</source>
        <translation>グレード/特別仕様車</translation>
    </message>
    <message>
        <source>Model Year</source>
        <translation>年式</translation>
    </message>
    <message>
        <source>Model Category</source>
        <translation>型式類別</translation>
    </message>
    <message>
        <source>AIC</source>
        <translation>AIC</translation>
    </message>
    <message>
        <source>Basic Information</source>
        <translation>基本情報</translation>
    </message>
    <message>
        <source>Detailed Information</source>
        <translation>詳細情報</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>閉じる(&amp;C)</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormBackupReload</name>
    <message>
        <source>Data Backup</source>
        <translation>データバックアップ</translation>
    </message>
    <message>
        <source>Backup (Disk to Floppy)</source>
        <translation>バックアップ (ディスクからメディアへ)</translation>
    </message>
    <message>
        <source>Reload (Floppy to Disk)</source>
        <translation>リロード (メディアからディスクへ)</translation>
    </message>
    <message>
        <source>Saved Job Data</source>
        <translation>保存ジョブデータ</translation>
    </message>
    <message>
        <source>Memo Data</source>
        <translation>メモデータ</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>閉じる(&amp;C)</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormBuhinPKG</name>
    <message>
        <source>Parts Jobber Software</source>
        <translation>部品商ソフト連携</translation>
    </message>
    <message>
        <source>&amp;Comment</source>
        <translation>コメント(&amp;C)</translation>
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
<context>
    <name>tarvo::TFormBulletinHit</name>
    <message>
        <source>Bulletin Hit List</source>
        <translation>ブルテン検索結果</translation>
    </message>
    <message>
        <source>Number :</source>
        <translation>番号：</translation>
    </message>
    <message>
        <source>Title :</source>
        <translation>タイトル：</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>検索</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>番号</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>タイトル</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>OK(&amp;O)</translation>
    </message>
    <message>
        <source>Ba&amp;ck</source>
        <translation>戻る(&amp;C)</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormBulletinView</name>
    <message>
        <source>Bulletin </source>
        <translation>ブルテン </translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>前へ</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>次へ</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>印刷</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Startup error</source>
        <translation>起動エラー</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormCDinfo</name>
    <message>
        <source>CD information</source>
        <translation>CD 情報</translation>
    </message>
    <message>
        <source>CD Number</source>
        <translation>CD 番号</translation>
    </message>
    <message>
        <source>CD Version</source>
        <translation>CD バージョン</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormDCodeEntry</name>
    <message>
        <source>Enter multiple D-Codes</source>
        <translation>複数Dコード入力</translation>
    </message>
    <message>
        <source>Vehicle No (VIN)</source>
        <translation>車台番号 (VIN)</translation>
    </message>
    <message>
        <source>Model/Category</source>
        <translation>型式/類別</translation>
    </message>
    <message>
        <source>Model Name</source>
        <translation>車種名</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>検索</translation>
    </message>
    <message>
        <source>Ba&amp;ck</source>
        <translation>戻る(&amp;C)</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>クリア</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormDCodeSel</name>
    <message>
        <source>D-Code selection</source>
        <translation>Dコード選択</translation>
    </message>
    <message>
        <source>Vehicle No (VIN)</source>
        <translation>車台番号 (VIN)</translation>
    </message>
    <message>
        <source>Model/Category</source>
        <translation>型式/類別</translation>
    </message>
    <message>
        <source>Model Name</source>
        <translation>車種名</translation>
    </message>
    <message>
        <source>&amp;AIC</source>
        <translation>AIC(&amp;A)</translation>
    </message>
    <message>
        <source>Parts &amp;List</source>
        <translation>部品リスト(&amp;L)</translation>
    </message>
    <message>
        <source>Ba&amp;ck</source>
        <translation>戻る(&amp;C)</translation>
    </message>
    <message>
        <source>Illust.</source>
        <translation>図</translation>
    </message>
    <message>
        <source>Check Ill</source>
        <translation>図確認</translation>
    </message>
    <message>
        <source>D-Code</source>
        <translation>Dコード</translation>
    </message>
    <message>
        <source>Part Name</source>
        <translation>部品名称</translation>
    </message>
    <message>
        <source>Part Number</source>
        <translation>部品番号</translation>
    </message>
    <message>
        <source>Qty</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>Ord Qty</source>
        <translation>注文数</translation>
    </message>
    <message>
        <source>Section No</source>
        <translation>セクション
番号</translation>
    </message>
    <message>
        <source>Div.</source>
        <translation>図番</translation>
    </message>
    <message>
        <source>Section Name</source>
        <translation>セクション名称</translation>
    </message>
    <message>
        <source>Please specify VIN</source>
        <translation>VIN を指定してください</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormDataSetup</name>
    <message>
        <source>Load New EPC CD-ROM Data</source>
        <translation>EPC CD-ROMデータの取込</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>OK(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>閉じる(&amp;C)</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormDesc</name>
    <message>
        <source>&amp;Close</source>
        <translation>閉じる(&amp;C)</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormEditMemo</name>
    <message>
        <source>Memo Registration</source>
        <translation>メモ登録</translation>
    </message>
    <message>
        <source>Memo Description</source>
        <translation>メモ内容</translation>
    </message>
    <message>
        <source>Ending date</source>
        <translation>表示終了日</translation>
    </message>
    <message>
        <source>Memo Description :</source>
        <translation>メモ内容：</translation>
    </message>
    <message>
        <source>Display End Date :</source>
        <translation>表示終了日：</translation>
    </message>
    <message>
        <source>Year Month</source>
        <translation>年月</translation>
    </message>
    <message>
        <source>(Ex : 200205)</source>
        <translation>(例：200205)</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>追加(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>編集(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>削除(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>閉じる(&amp;C)</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormHitList</name>
    <message>
        <source>Section No</source>
        <translation>セクション番号</translation>
    </message>
    <message>
        <source>Div.</source>
        <translation>図番</translation>
    </message>
    <message>
        <source>Section Name</source>
        <translation>セクション名称</translation>
    </message>
    <message>
        <source>D-Code</source>
        <translation>Dコード</translation>
    </message>
    <message>
        <source>Part Name</source>
        <translation>部品名称</translation>
    </message>
    <message>
        <source>Part Number</source>
        <translation>部品番号</translation>
    </message>
    <message>
        <source>Section Hit List</source>
        <translation>セクション検索結果</translation>
    </message>
    <message>
        <source>D-Code Hit List</source>
        <translation>Dコード検索結果</translation>
    </message>
    <message>
        <source>Part Number Hit List</source>
        <translation>部品番号検索結果</translation>
    </message>
    <message>
        <source>Please select section No</source>
        <translation>セクション番号を選択してください</translation>
    </message>
    <message>
        <source>Please select part</source>
        <translation>部品を選択してください</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>キャンセル(&amp;C)</translation>
    </message>
    <message>
        <source>Ba&amp;ck</source>
        <translation>戻る(&amp;C)</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormHitList2</name>
    <message>
        <source>&amp;OK</source>
        <translation>OK(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>閉じる(&amp;C)</translation>
    </message>
    <message>
        <source>License Plate No Hit List</source>
        <translation>ナンバープレート検索結果</translation>
    </message>
    <message>
        <source>Input License Plate No</source>
        <translation>入力ナンバープレート</translation>
    </message>
    <message>
        <source>License Plate #</source>
        <translation>ナンバープレート</translation>
    </message>
    <message>
        <source>VIN</source>
        <translation>VIN</translation>
    </message>
    <message>
        <source>Custom Name Hit List</source>
        <translation>顧客名検索結果</translation>
    </message>
    <message>
        <source>Input Custom Name</source>
        <translation>入力顧客名</translation>
    </message>
    <message>
        <source>Customer</source>
        <translation>顧客</translation>
    </message>
    <message>
        <source>Postal Code</source>
        <translation>郵便番号</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>住所</translation>
    </message>
    <message>
        <source>Tel1</source>
        <translation>電話1</translation>
    </message>
    <message>
        <source>Model Name Selection</source>
        <translation>車種選択</translation>
    </message>
    <message>
        <source>Browse CD #</source>
        <translation>検索CD</translation>
    </message>
    <message>
        <source>Model Name</source>
        <translation>車種名</translation>
    </message>
    <message>
        <source>MY</source>
        <translation>年式</translation>
    </message>
    <message>
        <source>Prod</source>
        <translation>生産期間</translation>
    </message>
    <message>
        <source>CarLine</source>
        <translation>カーライン</translation>
    </message>
    <message>
        <source>Catalog #</source>
        <translation>カタログ番号</translation>
    </message>
    <message>
        <source>CD #</source>
        <translation>CD番号</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormHitRenkei</name>
    <message>
        <source>Vehicle Information</source>
        <translation>車両情報</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormImageText</name>
    <message>
        <source>Additional reference</source>
        <translation>追加参照</translation>
    </message>
    <message>
        <source>Pictorial Index</source>
        <translation>絵目次</translation>
    </message>
    <message>
        <source>All Sections Index</source>
        <translation>全セクション一覧</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>前へ</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>次へ</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>印刷</translation>
    </message>
    <message>
        <source>Image/Text</source>
        <translation>イメージ/テキスト</translation>
    </message>
    <message>
        <source>Image Only</source>
        <translation>イメージのみ</translation>
    </message>
    <message>
        <source>Text Only</source>
        <translation>テキストのみ</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>&amp;AIC</source>
        <translation>AIC(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Part #</source>
        <translation>品番(&amp;P)</translation>
    </message>
    <message>
        <source>B/M</source>
        <translation>B/M</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>検索</translation>
    </message>
    <message>
        <source>Add Bookmark</source>
        <translation>ブックマーク追加</translation>
    </message>
    <message>
        <source>P/B</source>
        <translation>P/B</translation>
    </message>
    <message>
        <source>S/B</source>
        <translation>S/B</translation>
    </message>
    <message>
        <source>M</source>
        <translation>M</translation>
    </message>
    <message>
        <source>Match On</source>
        <translation>適合のみ</translation>
    </message>
    <message>
        <source>Parts &amp;List</source>
        <translation>部品リスト(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Top</source>
        <translation>トップ(&amp;T)</translation>
    </message>
    <message>
        <source>Ba&amp;ck</source>
        <translation>戻る(&amp;C)</translation>
    </message>
    <message>
        <source>D-Code</source>
        <translation>Dコード</translation>
    </message>
    <message>
        <source>Part Name
Part Number
Description</source>
        <translation>部品名称
部品番号
説明</translation>
    </message>
    <message>
        <source>
Qty</source>
        <translation>
数量</translation>
    </message>
    <message>
        <source>Ord
Qty</source>
        <translation>注文
数量</translation>
    </message>
    <message>
        <source>
Info.</source>
        <translation>
情報</translation>
    </message>
    <message>
        <source>
S/S</source>
        <translation>
S/S</translation>
    </message>
    <message>
        <source>
Price</source>
        <translation>
価格</translation>
    </message>
    <message>
        <source>Catalog Image/Text</source>
        <translation>カタログ イメージ/テキスト</translation>
    </message>
    <message>
        <source>No corresponding appropriate part exists</source>
        <translation>該当する部品がありません</translation>
    </message>
    <message>
        <source>No illustration file exists</source>
        <translation>イラストファイルがありません</translation>
    </message>
    <message>
        <source>Special color (exclusive color for fleet vehicles)
This vehicle has an exclusive body color according to the customer&apos;s request
Please note that it may be necessary to paint parts that replicate the body color in the exclusive color.</source>
        <translation>特別色（フリート車両専用色）
この車両はお客様のご要望による専用のボディカラーです
ボディカラーと同色の部品は専用色での塗装が必要な場合がありますのでご注意ください。</translation>
    </message>
    <message>
        <source>Quantity not yet entered</source>
        <translation>注文数が入力されていません</translation>
    </message>
    <message>
        <source>Application Description</source>
        <translation>適用説明</translation>
    </message>
    <message>
        <source>No corresponding section found</source>
        <translation>該当するセクションが見つかりません</translation>
    </message>
    <message>
        <source>Please specify VIN</source>
        <translation>VIN を指定してください</translation>
    </message>
    <message>
        <source>Model/Year</source>
        <translation>モデル/年式</translation>
    </message>
    <message>
        <source>License Plate</source>
        <translation>ナンバープレート</translation>
    </message>
    <message>
        <source>Customer</source>
        <translation>顧客</translation>
    </message>
    <message>
        <source>Section</source>
        <translation>セクション</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormJobList</name>
    <message>
        <source>Job List</source>
        <translation>ジョブ一覧</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日付</translation>
    </message>
    <message>
        <source>Job ID</source>
        <translation>ジョブID</translation>
    </message>
    <message>
        <source>Customer</source>
        <translation>顧客</translation>
    </message>
    <message>
        <source>Model
Year</source>
        <translation>モデル
年式</translation>
    </message>
    <message>
        <source>VIN</source>
        <translation>VIN</translation>
    </message>
    <message>
        <source>License
Plate
No</source>
        <translation>登録
番号</translation>
    </message>
    <message>
        <source>Customer
Code</source>
        <translation>得意先
コード</translation>
    </message>
    <message>
        <source>Person in
charge code</source>
        <translation>担当者
コード</translation>
    </message>
    <message>
        <source>Part
List</source>
        <translation>部品
リスト</translation>
    </message>
    <message>
        <source>Remarks</source>
        <translation>備考</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>開く(&amp;O)</translation>
    </message>
    <message>
        <source>Parts &amp;List</source>
        <translation>部品リスト(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>閉じる(&amp;C)</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>有</translation>
    </message>
    <message>
        <source>No</source>
        <translation>無</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormMemoView</name>
    <message>
        <source>&amp;Edit</source>
        <translation>編集(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>閉じる(&amp;C)</translation>
    </message>
    <message>
        <source>Illustration Name</source>
        <translation>イラスト名称</translation>
    </message>
    <message>
        <source>Basic Name</source>
        <translation>基本名称</translation>
    </message>
    <message>
        <source>Supplemental Description</source>
        <translation>補足説明</translation>
    </message>
    <message>
        <source>Memo</source>
        <translation>メモ</translation>
    </message>
    <message>
        <source>Tarvo</source>
        <translation>Tarvo</translation>
    </message>
    <message>
        <source>Distributer</source>
        <translation>ディストリビュータ</translation>
    </message>
    <message>
        <source>User</source>
        <translation>ユーザー</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormPartNameHit</name>
    <message>
        <source>Ba&amp;ck</source>
        <translation>戻る(&amp;C)</translation>
    </message>
    <message>
        <source>Primary Search Key =</source>
        <translation>第1検索キー =</translation>
    </message>
    <message>
        <source>Secondary Search Key =</source>
        <translation>第2検索キー =</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>検索</translation>
    </message>
    <message>
        <source>D-Code</source>
        <translation>Dコード</translation>
    </message>
    <message>
        <source>Part Name</source>
        <translation>部品名称</translation>
    </message>
    <message>
        <source>Section No</source>
        <translation>セクション番号</translation>
    </message>
    <message>
        <source>Div.</source>
        <translation>図番</translation>
    </message>
    <message>
        <source>Section Name</source>
        <translation>セクション名称</translation>
    </message>
    <message>
        <source>Part Name Hit List</source>
        <translation>部品名称検索結果</translation>
    </message>
    <message>
        <source>Please select part name</source>
        <translation>部品名称を選択してください</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormPartsAdd</name>
    <message>
        <source>Add parts</source>
        <translation>部品追加</translation>
    </message>
    <message>
        <source>Part Number</source>
        <translation>部品番号</translation>
    </message>
    <message>
        <source>Part Name</source>
        <translation>部品名称</translation>
    </message>
    <message>
        <source>Price Category</source>
        <translation>価格区分</translation>
    </message>
    <message>
        <source>Direct Shipment Class.</source>
        <translation>直送区分</translation>
    </message>
    <message>
        <source>Input Guide</source>
        <translation>入力ガイド</translation>
    </message>
    <message>
        <source>Please refer to the examples of part numbers.
 (Ex.) D00155225A
   D00157100A00
If other items are necessary, please enter them.</source>
        <translation>部品番号は例を参考に入力してください。
 (例) D00155225A
   D00157100A00
その他の項目は必要に応じて入力してください。</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>追加</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormPartsInfo</name>
    <message>
        <source>Displayed Information Selection</source>
        <translation>表示情報選択</translation>
    </message>
    <message>
        <source>Section :</source>
        <translation>セクション :</translation>
    </message>
    <message>
        <source>D-Code :</source>
        <translation>Dコード :</translation>
    </message>
    <message>
        <source>Part Number :</source>
        <translation>部品番号 :</translation>
    </message>
    <message>
        <source>Parts Bulletin</source>
        <translation>部品情報</translation>
    </message>
    <message>
        <source>Service Bulletin</source>
        <translation>サービス情報</translation>
    </message>
    <message>
        <source>Memo</source>
        <translation>メモ</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormPartsList</name>
    <message>
        <source>D-Code/Part Name
Part No</source>
        <translation>Dコード/部品名称
部品番号</translation>
    </message>
    <message>
        <source>
Ord Qty</source>
        <translation>
注文数</translation>
    </message>
    <message>
        <source>Price
Category</source>
        <translation>価格
区分</translation>
    </message>
    <message>
        <source>Direct
Shipment</source>
        <translation>直送
区分</translation>
    </message>
    <message>
        <source>
S/S</source>
        <translation>
S/S</translation>
    </message>
    <message>
        <source>
Information</source>
        <translation>
情報</translation>
    </message>
    <message>
        <source>
Unit Price</source>
        <translation>
単価</translation>
    </message>
    <message>
        <source>
Price</source>
        <translation>
金額</translation>
    </message>
    <message>
        <source>
 Notes</source>
        <translation>
 備考</translation>
    </message>
    <message>
        <source>Unit Price</source>
        <translation>単価</translation>
    </message>
    <message>
        <source>Job ID :</source>
        <translation>ジョブID :</translation>
    </message>
    <message>
        <source>Date :</source>
        <translation>日付 :</translation>
    </message>
    <message>
        <source>VIN :</source>
        <translation>VIN :</translation>
    </message>
    <message>
        <source>Remark :</source>
        <translation>備考 :</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>クリア</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>追加</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>全選択</translation>
    </message>
    <message>
        <source>Save Job</source>
        <translation>ジョブ保存</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>連携</translation>
    </message>
    <message>
        <source>Parts Jobber Software</source>
        <translation>部品商ソフト連携</translation>
    </message>
    <message>
        <source>Menu Pricing</source>
        <translation>メニュープライシング</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Top</source>
        <translation>トップ(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>閉じる(&amp;C)</translation>
    </message>
    <message>
        <source>Parts List </source>
        <translation>部品リスト </translation>
    </message>
    <message>
        <source>%1    Total : %2</source>
        <translation>%1    合計 : %2</translation>
    </message>
    <message>
        <source>Tax1 : %1  Tax2 : %2  Total : %3</source>
        <translation>税1 : %1  税2 : %2  合計 : %3</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>印刷</translation>
    </message>
    <message>
        <source>JOIN</source>
        <translation>JOIN</translation>
    </message>
    <message>
        <source>DMS</source>
        <translation>DMS</translation>
    </message>
    <message>
        <source>Order in block</source>
        <translation>一括発注</translation>
    </message>
    <message>
        <source>Across-the-board quotation request</source>
        <translation>一括見積依頼</translation>
    </message>
    <message>
        <source>Across-the-board availability inquiry</source>
        <translation>一括在庫照会</translation>
    </message>
    <message>
        <source>&amp;TC Linked Inventory Inquiry</source>
        <translation>TC連携在庫照会(&amp;T)</translation>
    </message>
    <message>
        <source>Order Entry (without price) (&amp;X)</source>
        <translation>受注入力(価格なし)(&amp;X)</translation>
    </message>
    <message>
        <source>Order Entry (with price) (&amp;Y)</source>
        <translation>受注入力(価格あり)(&amp;Y)</translation>
    </message>
    <message>
        <source>Quotation Data Entry (&amp;Z)</source>
        <translation>見積データ入力(&amp;Z)</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormPicIdxList</name>
    <message>
        <source>Pictorial index Hit List</source>
        <translation>絵目次 ヒットリスト</translation>
    </message>
    <message>
        <source>Pictorial Index Name</source>
        <translation>絵目次名</translation>
    </message>
    <message>
        <source>Match On</source>
        <translation>適合のみ</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>OK(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>閉じる(&amp;C)</translation>
    </message>
    <message>
        <source>Please select items from Pictorial Index</source>
        <translation>絵目次から項目を選択してください</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormPicIndex</name>
    <message>
        <source>Prev</source>
        <translation>前へ</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>次へ</translation>
    </message>
    <message>
        <source>Pictorial Index</source>
        <translation>絵目次</translation>
    </message>
    <message>
        <source>Match On</source>
        <translation>適合のみ</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>OK(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>キャンセル(&amp;C)</translation>
    </message>
    <message>
        <source>Ba&amp;ck</source>
        <translation>戻る(&amp;C)</translation>
    </message>
    <message>
        <source>Overview Illustration</source>
        <translation>全体図</translation>
    </message>
    <message>
        <source>Pictorial index Image/Text </source>
        <translation>絵目次 イメージ/テキスト </translation>
    </message>
    <message>
        <source>No Pictorial Index file exists</source>
        <translation>絵目次ファイルがありません</translation>
    </message>
    <message>
        <source>Please select section No</source>
        <translation>セクション番号を選択してください</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormPrevList</name>
    <message>
        <source>History</source>
        <translation>履歴</translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation>ブックマーク</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>開く(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>閉じる(&amp;C)</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Model Name</source>
        <translation>車種名</translation>
    </message>
    <message>
        <source>Section No</source>
        <translation>セクション番号</translation>
    </message>
    <message>
        <source>Div.</source>
        <translation>図番</translation>
    </message>
    <message>
        <source>Bookmark Name</source>
        <translation>ブックマーク名</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日付</translation>
    </message>
    <message>
        <source>VIN</source>
        <translation>VIN</translation>
    </message>
    <message>
        <source>Model Category</source>
        <translation>型式類別</translation>
    </message>
    <message>
        <source>Creation Date</source>
        <translation>作成日時</translation>
    </message>
    <message>
        <source>License Plate #</source>
        <translation>ナンバープレート</translation>
    </message>
    <message>
        <source>Customer</source>
        <translation>顧客</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormSSHistory</name>
    <message>
        <source>Supersession History</source>
        <translation>部品番号変更履歴</translation>
    </message>
    <message>
        <source>Changes to the newest part number (in black).</source>
        <translation>最新の部品番号(黒字)に変更します。</translation>
    </message>
    <message>
        <source>S/S</source>
        <translation>S/S</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>閉じる(&amp;C)</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormSaveBM</name>
    <message>
        <source>Bookmark</source>
        <translation>ブックマーク</translation>
    </message>
    <message>
        <source>Bookmark Name</source>
        <translation>ブックマーク名</translation>
    </message>
    <message>
        <source>Bookmark already exists</source>
        <translation>ブックマークは既に存在します</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>閉じる(&amp;C)</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormSaveJob</name>
    <message>
        <source>Save Job</source>
        <translation>ジョブ保存</translation>
    </message>
    <message>
        <source>Job ID</source>
        <translation>ジョブID</translation>
    </message>
    <message>
        <source>Customer Code</source>
        <translation>得意先コード</translation>
    </message>
    <message>
        <source>Person in Charge Code</source>
        <translation>担当者コード</translation>
    </message>
    <message>
        <source>Remarks</source>
        <translation>備考</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>閉じる(&amp;C)</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormSelVehicle</name>
    <message>
        <source>Select Vehicle :VIN %1</source>
        <translation>車両選択 :VIN %1</translation>
    </message>
    <message>
        <source>Please select a vehicle.</source>
        <translation>車両を選択してください。</translation>
    </message>
    <message>
        <source>Country</source>
        <translation>国</translation>
    </message>
    <message>
        <source>Model Name</source>
        <translation>車種名</translation>
    </message>
    <message>
        <source>MY</source>
        <translation>年式</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>OK(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>キャンセル(&amp;C)</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormSetting</name>
    <message>
        <source>Setup</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>OK(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>閉じる(&amp;C)</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormTop</name>
    <message>
        <source>Engine</source>
        <translation>エンジン</translation>
    </message>
    <message>
        <source>Displacement</source>
        <translation>排気量</translation>
    </message>
    <message>
        <source>Transmission</source>
        <translation>トランスミッション</translation>
    </message>
    <message>
        <source>Body</source>
        <translation>ボディ</translation>
    </message>
    <message>
        <source>Door</source>
        <translation>ドア</translation>
    </message>
    <message>
        <source>Grade</source>
        <translation>グレード</translation>
    </message>
    <message>
        <source>Exterior color</source>
        <translation>外装色</translation>
    </message>
    <message>
        <source>Interior color</source>
        <translation>内装色</translation>
    </message>
    <message>
        <source>Air conditioner</source>
        <translation>エアコン</translation>
    </message>
    <message>
        <source>MSC</source>
        <translation>MSC</translation>
    </message>
    <message>
        <source>Vehicle Identification</source>
        <translation>車両識別</translation>
    </message>
    <message>
        <source>VIN :</source>
        <translation>VIN :</translation>
    </message>
    <message>
        <source>Model/Category :</source>
        <translation>型式/類別 :</translation>
    </message>
    <message>
        <source>License Plate</source>
        <translation>ナンバープレート</translation>
    </message>
    <message>
        <source>Customer Name :</source>
        <translation>顧客名 :</translation>
    </message>
    <message>
        <source>L</source>
        <translation>L</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>Model Name</source>
        <translation>車種名</translation>
    </message>
    <message>
        <source>&amp;AIC</source>
        <translation>AIC(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Clear Screen</source>
        <translation>画面クリア(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Submenu</source>
        <translation>サブメニュー(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>終了(&amp;E)</translation>
    </message>
    <message>
        <source>CD information</source>
        <translation>CD 情報</translation>
    </message>
    <message>
        <source>Equipped</source>
        <translation>装備あり</translation>
    </message>
    <message>
        <source>Not Equipped</source>
        <translation>装備なし</translation>
    </message>
    <message>
        <source>Please specify VIN</source>
        <translation>VIN を指定してください</translation>
    </message>
    <message>
        <source>Search Condition</source>
        <translation>検索条件</translation>
    </message>
    <message>
        <source>Section No :</source>
        <translation>セクション番号 :</translation>
    </message>
    <message>
        <source>Part Name :</source>
        <translation>部品名称 :</translation>
    </message>
    <message>
        <source>D-Code :</source>
        <translation>Dコード :</translation>
    </message>
    <message>
        <source>Part Number :</source>
        <translation>部品番号 :</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>検索</translation>
    </message>
    <message>
        <source>All Sections Index</source>
        <translation>全セクション一覧</translation>
    </message>
    <message>
        <source>Pictorial Index</source>
        <translation>絵目次</translation>
    </message>
    <message>
        <source>Multiple D-Code Search</source>
        <translation>複数Dコード検索</translation>
    </message>
    <message>
        <source>Job</source>
        <translation>ジョブ</translation>
    </message>
    <message>
        <source>Job ID :</source>
        <translation>ジョブID :</translation>
    </message>
    <message>
        <source>Remarks :</source>
        <translation>備考 :</translation>
    </message>
    <message>
        <source>Job Search</source>
        <translation>ジョブ検索</translation>
    </message>
    <message>
        <source>History</source>
        <translation>履歴</translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation>ブックマーク</translation>
    </message>
    <message>
        <source>Save &amp;Job</source>
        <translation>ジョブ保存(&amp;J)</translation>
    </message>
    <message>
        <source>&amp;Bulletin</source>
        <translation>技術通報(&amp;B)</translation>
    </message>
    <message>
        <source>Import CD</source>
        <translation>CD取込</translation>
    </message>
    <message>
        <source>Import local data</source>
        <translation>ローカルデータ取込</translation>
    </message>
    <message>
        <source>Backup &amp;&amp; Reload</source>
        <translation>バックアップ &amp;&amp; リロード</translation>
    </message>
    <message>
        <source>Setup</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>&amp;UOE Menu</source>
        <translation>UOEメニュー(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Menu Pricing</source>
        <translation>メニュープライシング(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;Other Brands</source>
        <translation>他銘柄(&amp;O)</translation>
    </message>
    <message>
        <source>Menu Pricing</source>
        <translation>メニュープライシング</translation>
    </message>
    <message>
        <source>Menu Pricing (Quick)</source>
        <translation>メニュープライシング(クイック)</translation>
    </message>
    <message>
        <source>Quotation History</source>
        <translation>見積履歴</translation>
    </message>
    <message>
        <source>Data Maintenance</source>
        <translation>データメンテナンス</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormTransferHistory</name>
    <message>
        <source>Supersession History</source>
        <translation>部品番号変更履歴</translation>
    </message>
    <message>
        <source>Part Number</source>
        <translation>部品番号</translation>
    </message>
    <message>
        <source>S/S Cd</source>
        <translation>S/Sコード</translation>
    </message>
    <message>
        <source>Supersession cause</source>
        <translation>変更理由</translation>
    </message>
    <message>
        <source>S/S</source>
        <translation>S/S</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>閉じる(&amp;C)</translation>
    </message>
    <message>
        <source>Old Part Number</source>
        <translation>旧部品番号</translation>
    </message>
    <message>
        <source>SeqNo</source>
        <translation>SeqNo</translation>
    </message>
    <message>
        <source>New Part Number</source>
        <translation>新部品番号</translation>
    </message>
</context>
<context>
    <name>tarvo::TFrameDataSetting</name>
    <message>
        <source>Supersession</source>
        <translation>部品代替</translation>
    </message>
    <message>
        <source>TP</source>
        <translation>TP</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>パスワード</translation>
    </message>
</context>
<context>
    <name>tarvo::TFrameEPCSetting</name>
    <message>
        <source>Country</source>
        <translation>国</translation>
    </message>
    <message>
        <source>First Language</source>
        <translation>第1言語</translation>
    </message>
    <message>
        <source>Secondary Language</source>
        <translation>第2言語</translation>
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
        <source>Enable Parts List Export to DMS System</source>
        <translation>部品リストのDMS連携を有効にする</translation>
    </message>
    <message>
        <source>Enable Part Supersession Search</source>
        <translation>部品代替検索を有効にする</translation>
    </message>
</context>
<context>
    <name>tarvo::THitListScreen</name>
    <message>
        <source>Match On</source>
        <translation>適合のみ</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>OK(&amp;O)</translation>
    </message>
</context>
<context>
    <name>tarvo::TImageTextPicture</name>
    <message>
        <source>For reference only. Order parts by their part numbers.</source>
        <translation>参考図です。部品は部品番号で注文してください。</translation>
    </message>
</context>
<context>
    <name>tarvo::TPartviewMainForm</name>
    <message>
        <source>Tarvo Electronic Parts Catalog</source>
        <translation>Tarvo 電子パーツカタログ</translation>
    </message>
</context>
</TS>
