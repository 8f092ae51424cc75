<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>TDataDMS</name>
    <message>
        <source>Please input &apos;%s&apos;</source>
        <translation>「%s」を入力してください</translation>
    </message>
    <message>
        <source>Please select %s</source>
        <translation>%sを選択してください</translation>
    </message>
    <message>
        <source>%s is an invalid value.</source>
        <translation>%sは無効な値です。</translation>
    </message>
    <message>
        <source>There is no linkage number %s.</source>
        <translation>リンケージ番号 %s はありません。</translation>
    </message>
    <message>
        <source>The local data folder %s cannot be used.</source>
        <translation>ローカルデータフォルダ %s を使用できません。</translation>
    </message>
    <message>
        <source>No further linkage can be added.</source>
        <translation>これ以上リンケージを追加できません。</translation>
    </message>
    <message>
        <source>%s holds a TAB or a line break and cannot be exported.</source>
        <translation>%s にタブまたは改行が含まれているため、エクスポートできません。</translation>
    </message>
    <message>
        <source>Cannot read %s</source>
        <translation>%s を読み込めません</translation>
    </message>
    <message>
        <source>Cannot write %s</source>
        <translation>%s に書き込めません</translation>
    </message>
    <message>
        <source>Line %s of the file is not a linkage definition.</source>
        <translation>ファイルの %s 行目はリンケージ定義ではありません。</translation>
    </message>
    <message>
        <source>The file must hold exactly one linkage record (11) before its file and item records.</source>
        <translation>ファイルには、ファイルと項目のレコードの前にリンケージレコード (11) がちょうど1つ必要です。</translation>
    </message>
    <message>
        <source>Invalid numeric input %s</source>
        <translation>数値の入力が無効です %s</translation>
    </message>
    <message>
        <source>Linkage Name</source>
        <translation>リンケージ名</translation>
    </message>
    <message>
        <source>Linkage Type</source>
        <translation>リンケージタイプ</translation>
    </message>
    <message>
        <source>Fixed Length</source>
        <translation>固定長</translation>
    </message>
    <message>
        <source>Lines per Send</source>
        <translation>送信行数</translation>
    </message>
    <message>
        <source>Delimiter</source>
        <translation>区切り文字</translation>
    </message>
    <message>
        <source>Instruction</source>
        <translation>指示</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>Len</source>
        <translation>長さ</translation>
    </message>
    <message>
        <source>from</source>
        <translation>から</translation>
    </message>
    <message>
        <source>to</source>
        <translation>まで</translation>
    </message>
    <message>
        <source>File Name</source>
        <translation>ファイル名</translation>
    </message>
    <message>
        <source>Window Name</source>
        <translation>ウィンドウ名</translation>
    </message>
</context>
<context>
    <name>TFormEditType</name>
    <message>
        <source>Delete applicable data. <byte value="xd"/>OK?</source>
        <translation>該当データを削除します。<byte value="xd"/>よろしいですか？</translation>
    </message>
    <message>
        <source>File Interface</source>
        <translation>ファイルインターフェース</translation>
    </message>
    <message>
        <source>Keyboard Interface</source>
        <translation>キーボードインターフェース</translation>
    </message>
    <message>
        <source>Clipboard Interface</source>
        <translation>クリップボードインターフェース</translation>
    </message>
    <message>
        <source>Program Kick with Parameter</source>
        <translation>パラメータ付きプログラム起動</translation>
    </message>
</context>
<context>
    <name>TFormFormatDef</name>
    <message>
        <source>Header</source>
        <translation>ヘッダー</translation>
    </message>
    <message>
        <source>Body</source>
        <translation>ボディ</translation>
    </message>
    <message>
        <source>Trailer</source>
        <translation>トレーラー</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>パラメータ</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>Len</source>
        <translation>桁数</translation>
    </message>
    <message>
        <source>from</source>
        <translation>開始位置</translation>
    </message>
    <message>
        <source>to</source>
        <translation>終了位置</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>待ち時間</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>左詰め</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>右詰め</translation>
    </message>
</context>
<context>
    <name>TFormSelInstr</name>
    <message>
        <source>Job-ID</source>
        <translation>ジョブID</translation>
    </message>
    <message>
        <source>Job-Name</source>
        <translation>ジョブ名</translation>
    </message>
    <message>
        <source>Customer First Name</source>
        <translation>顧客名（名）</translation>
    </message>
    <message>
        <source>Customer Last Name</source>
        <translation>顧客名（姓）</translation>
    </message>
    <message>
        <source>License Plate No</source>
        <translation>登録番号</translation>
    </message>
    <message>
        <source>VIN</source>
        <translation>車台番号</translation>
    </message>
    <message>
        <source>Model Name</source>
        <translation>車種名</translation>
    </message>
    <message>
        <source>Model Year</source>
        <translation>モデル年</translation>
    </message>
    <message>
        <source>Lineoff Date</source>
        <translation>ラインオフ日</translation>
    </message>
    <message>
        <source>Parts No</source>
        <translation>部品番号</translation>
    </message>
    <message>
        <source>D-Code</source>
        <translation>Dコード</translation>
    </message>
    <message>
        <source>Parts Name</source>
        <translation>部品名</translation>
    </message>
    <message>
        <source>Order Qty</source>
        <translation>注文数</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>単価</translation>
    </message>
    <message>
        <source>Date/Time</source>
        <translation>日付/時刻</translation>
    </message>
    <message>
        <source>Body File Name</source>
        <translation>ボディファイル名</translation>
    </message>
    <message>
        <source>Function Key</source>
        <translation>ファンクションキー</translation>
    </message>
    <message>
        <source>Ctrl +</source>
        <translation>Ctrl +</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>Return</translation>
    </message>
    <message>
        <source>ASCII</source>
        <translation>ASCII</translation>
    </message>
    <message>
        <source>HEX</source>
        <translation>HEX</translation>
    </message>
    <message>
        <source>QuoteNo</source>
        <translation>見積番号</translation>
    </message>
    <message>
        <source>Customer Name</source>
        <translation>顧客名</translation>
    </message>
    <message>
        <source>Vin</source>
        <translation>車台番号</translation>
    </message>
    <message>
        <source>Quotation Date</source>
        <translation>見積日</translation>
    </message>
    <message>
        <source>Adviser Name</source>
        <translation>担当者名</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>コメント</translation>
    </message>
    <message>
        <source>CategoryLine</source>
        <translation>区分行</translation>
    </message>
    <message>
        <source>OpeCode_PartsNo</source>
        <translation>作業コード/部品番号</translation>
    </message>
    <message>
        <source>PartsDescription</source>
        <translation>部品名称</translation>
    </message>
    <message>
        <source>LaborTime</source>
        <translation>作業時間</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>レート</translation>
    </message>
    <message>
        <source>LaborCharge</source>
        <translation>工賃</translation>
    </message>
    <message>
        <source>Qty</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>PartsPrice</source>
        <translation>部品価格</translation>
    </message>
    <message>
        <source>Tax1Rate</source>
        <translation>税率1</translation>
    </message>
    <message>
        <source>Tax2Rate</source>
        <translation>税率2</translation>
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
        <source>LaborDisRate</source>
        <translation>工賃値引率</translation>
    </message>
    <message>
        <source>PartsDisRate</source>
        <translation>部品値引率</translation>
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
        <source>Tel2</source>
        <translation>電話2</translation>
    </message>
    <message>
        <source>PostalCode</source>
        <translation>郵便番号</translation>
    </message>
    <message>
        <source>TotalDisLabor</source>
        <translation>工賃値引合計</translation>
    </message>
    <message>
        <source>TotalDisParts</source>
        <translation>部品値引合計</translation>
    </message>
    <message>
        <source>LaborPrice</source>
        <translation>工賃金額</translation>
    </message>
    <message>
        <source>LaborDiscountW</source>
        <translation>工賃値引（額）</translation>
    </message>
    <message>
        <source>LaborDiscountS</source>
        <translation>工賃値引（率）</translation>
    </message>
    <message>
        <source>LaborSubtotal</source>
        <translation>工賃小計</translation>
    </message>
    <message>
        <source>LaborTax1Rate</source>
        <translation>工賃税率1</translation>
    </message>
    <message>
        <source>LaborTax1</source>
        <translation>工賃税1</translation>
    </message>
    <message>
        <source>LaborTax2Rate</source>
        <translation>工賃税率2</translation>
    </message>
    <message>
        <source>LaborTax2</source>
        <translation>工賃税2</translation>
    </message>
    <message>
        <source>PartsTax1Rate</source>
        <translation>部品税率1</translation>
    </message>
    <message>
        <source>PartsTax1</source>
        <translation>部品税1</translation>
    </message>
    <message>
        <source>PartsTax2Rate</source>
        <translation>部品税率2</translation>
    </message>
    <message>
        <source>PartsTax2</source>
        <translation>部品税2</translation>
    </message>
    <message>
        <source>PartsDiscountW</source>
        <translation>部品値引（額）</translation>
    </message>
    <message>
        <source>PartsDiscountS</source>
        <translation>部品値引（率）</translation>
    </message>
    <message>
        <source>PartsSubtotal</source>
        <translation>部品小計</translation>
    </message>
    <message>
        <source>AdditionalItem</source>
        <translation>追加項目</translation>
    </message>
    <message>
        <source>AdditionalAmount</source>
        <translation>追加金額</translation>
    </message>
    <message>
        <source>TotalPrice</source>
        <translation>合計金額</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>備考</translation>
    </message>
</context>
<context>
    <name>TFormWindowList</name>
    <message>
        <source>The windows cannot be listed: %s</source>
        <translation>ウィンドウを一覧できません: %s</translation>
    </message>
</context>
<context>
    <name>tarvo::TDetailDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>編集</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormEditDMS</name>
    <message>
        <source>File Interface</source>
        <translation>ファイルインターフェース</translation>
    </message>
    <message>
        <source>Format Type</source>
        <translation>フォーマット種別</translation>
    </message>
    <message>
        <source>CSV</source>
        <translation>CSV</translation>
    </message>
    <message>
        <source>Character</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>TAB</source>
        <translation>TAB</translation>
    </message>
    <message>
        <source>Hex</source>
        <translation>16進</translation>
    </message>
    <message>
        <source>Fixed Length</source>
        <translation>固定長</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>長さ</translation>
    </message>
    <message>
        <source>bytes</source>
        <translation>バイト</translation>
    </message>
    <message>
        <source>Line Feed</source>
        <translation>改行</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>あり</translation>
    </message>
    <message>
        <source>No</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>File Name</source>
        <translation>ファイル名</translation>
    </message>
    <message>
        <source>Header</source>
        <translation>ヘッダー</translation>
    </message>
    <message>
        <source>Body</source>
        <translation>ボディ</translation>
    </message>
    <message>
        <source>Trailer</source>
        <translation>トレーラー</translation>
    </message>
    <message>
        <source>Program Name</source>
        <translation>プログラム名</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>すべてのファイル (*)</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormEditKBClip</name>
    <message>
        <source>Keyboard Interface</source>
        <translation>キーボードインターフェース</translation>
    </message>
    <message>
        <source>Clipboard Interface</source>
        <translation>クリップボードインターフェース</translation>
    </message>
    <message>
        <source>Window Name</source>
        <translation>ウィンドウ名</translation>
    </message>
    <message>
        <source>Control Class Name</source>
        <translation>コントロールクラス名</translation>
    </message>
    <message>
        <source>Lines per Send</source>
        <translation>送信行数</translation>
    </message>
    <message>
        <source>lines</source>
        <translation>行</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormEditPgmKick</name>
    <message>
        <source>Program Kick with Parameter</source>
        <translation>パラメータ付きプログラム起動</translation>
    </message>
    <message>
        <source>Program Name</source>
        <translation>プログラム名</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>すべてのファイル (*)</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormEditType</name>
    <message>
        <source>DMS Setup</source>
        <translation>DMS 設定</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>Linkage List</source>
        <translation>リンケージ一覧</translation>
    </message>
    <message>
        <source>Linkage Name</source>
        <translation>リンケージ名</translation>
    </message>
    <message>
        <source>Linkage Type</source>
        <translation>リンケージタイプ</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>有効</translation>
    </message>
    <message>
        <source>False</source>
        <translation>いいえ</translation>
    </message>
    <message>
        <source>True</source>
        <translation>はい</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>追加</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>詳細</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>インポート</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>エクスポート</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>すべてのファイル (*)</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormFormatDef</name>
    <message>
        <source>Format Definition</source>
        <translation>フォーマット定義</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>挿入</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>追加</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>編集</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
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
        <source>Instruction</source>
        <translation>命令</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>データ</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>Len</source>
        <translation>桁数</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>出力位置</translation>
    </message>
    <message>
        <source>from</source>
        <translation>開始位置</translation>
    </message>
    <message>
        <source>to</source>
        <translation>終了位置</translation>
    </message>
    <message>
        <source>Alignment</source>
        <translation>配置</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>左詰め</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>右詰め</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>待ち時間</translation>
    </message>
</context>
<context>
    <name>tarvo::TFormSelInstr</name>
    <message>
        <source>Select Instruction</source>
        <translation>命令の選択</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>項目</translation>
    </message>
    <message>
        <source>Control</source>
        <translation>制御</translation>
    </message>
    <message>
        <source>Literal</source>
        <translation>リテラル</translation>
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
</context>
<context>
    <name>tarvo::TFormWindowList</name>
    <message>
        <source>Window List</source>
        <translation>ウィンドウ一覧</translation>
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
