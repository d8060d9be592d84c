<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ja_JP">
<context>
    <name>zoruka::AboutBox</name>
    <message>
        <source>バージョン情報</source>
        <translation>About Zoruka</translation>
    </message>
    <message>
        <source>ゾルカ V2.0</source>
        <translation>Zoruka V2.0</translation>
    </message>
</context>
<context>
    <name>zoruka::BoardAccessible</name>
    <message>
        <source>スペード</source>
        <translation>spades</translation>
    </message>
    <message>
        <source>ハート</source>
        <translation>hearts</translation>
    </message>
    <message>
        <source>ダイヤ</source>
        <translation>diamonds</translation>
    </message>
    <message>
        <source>クラブ</source>
        <translation>clubs</translation>
    </message>
    <message>
        <source>下手</source>
        <translation>Lower side</translation>
    </message>
    <message>
        <source>上手</source>
        <translation>Upper side</translation>
    </message>
    <message>
        <source>左の台札</source>
        <translation>Left pile</translation>
    </message>
    <message>
        <source>右の台札</source>
        <translation>Right pile</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Ace</translation>
    </message>
    <message>
        <source>J</source>
        <translation>Jack</translation>
    </message>
    <message>
        <source>Q</source>
        <translation>Queen</translation>
    </message>
    <message>
        <source>K</source>
        <translation>King</translation>
    </message>
    <message>
        <source>信号 消灯</source>
        <translation>Signal, all lamps off</translation>
    </message>
    <message>
        <source>信号 赤</source>
        <translation>Signal red</translation>
    </message>
    <message>
        <source>信号 黄</source>
        <translation>Signal yellow</translation>
    </message>
    <message>
        <source>信号 緑</source>
        <translation>Signal green</translation>
    </message>
    <message>
        <source>引分け</source>
        <translation>Draw</translation>
    </message>
    <message>
        <source>伏せたカード</source>
        <translation>Face-down card</translation>
    </message>
    <message>
        <source>ジョーカー</source>
        <translation>Joker</translation>
    </message>
    <message>
        <source>%1の手札</source>
        <translation>%1&apos;s hand</translation>
    </message>
    <message numerus="yes">
        <source>%1の手札 残り %n 枚</source>
        <translation>
            <numerusform>%1&apos;s hand, %n card left</numerusform>
            <numerusform>%1&apos;s hand, %n cards left</numerusform>
        </translation>
    </message>
    <message>
        <source>%1の勝ち</source>
        <translation>%1 wins</translation>
    </message>
    <message>
        <source>%1の負け</source>
        <translation>%1 loses</translation>
    </message>
    <message>
        <source>%1の%2</source>
        <extracomment>%1 is the suit, %2 the rank: the seven of hearts.</extracomment>
        <translation>%2 of %1</translation>
    </message>
    <message>
        <source>%1の場札 %2</source>
        <translation>%1, field card %2</translation>
    </message>
    <message>
        <source>%1 お手つき</source>
        <translation>%1: foul</translation>
    </message>
    <message>
        <source>%1 いっせのせ</source>
        <translation>%1: call the flip</translation>
    </message>
    <message>
        <source>%1 めくる場札をえらぶ</source>
        <translation>%1: pick a field card to flip</translation>
    </message>
    <message>
        <source>盤面</source>
        <translation>Board</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <extracomment>The side a news is about, where both sides are played at this machine.</extracomment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>。</source>
        <extracomment>Between two pieces of news told at once.</extracomment>
        <translation>. </translation>
    </message>
    <message>
        <source>左</source>
        <translation>left</translation>
    </message>
    <message>
        <source>右</source>
        <translation>right</translation>
    </message>
    <message>
        <source>%1、%2</source>
        <extracomment>A card and the pile it now tops: &quot;9 of spades, left&quot;.</extracomment>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>お手つき</source>
        <translation>Foul</translation>
    </message>
    <message>
        <source>お手つき おわり</source>
        <translation>Foul over</translation>
    </message>
    <message>
        <source>%1 %2番</source>
        <extracomment>A card that has come into a field slot: &quot;7 in 2&quot;.</extracomment>
        <translation>%1 in %2</translation>
    </message>
    <message>
        <source>場札 %1</source>
        <extracomment>The field cards dealt to the player, left to right.</extracomment>
        <translation>Your cards: %1</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>めくり %1</source>
        <extracomment>The two cards turned onto the piles at the flip.</extracomment>
        <translation>Flip: %1</translation>
    </message>
    <message>
        <source>台札なし</source>
        <translation>No cards on the piles</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>お知らせ</source>
        <translation>News</translation>
    </message>
    <message>
        <source>いっせのせ</source>
        <translation>Call the flip</translation>
    </message>
    <message>
        <source>めくる場札をえらぶ</source>
        <translation>Pick a field card to flip</translation>
    </message>
</context>
<context>
    <name>zoruka::BoardView</name>
    <message>
        <source>スタート</source>
        <translation>Start</translation>
    </message>
</context>
<context>
    <name>zoruka::BoardWindow</name>
    <message>
        <source>.html</source>
        <extracomment>The end of the help document&apos;s name, after the program&apos;s: each language has its own.</extracomment>
        <translation>.en.html</translation>
    </message>
</context>
<context>
    <name>zoruka::GameMenus</name>
    <message>
        <source>ゲーム(&amp;G)</source>
        <translation>&amp;Game</translation>
    </message>
    <message>
        <source>スタート(&amp;S)</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>ストップ(&amp;T)</source>
        <translation>S&amp;top</translation>
    </message>
    <message>
        <source>はじめて(&amp;0)</source>
        <translation>&amp;0 Beginner</translation>
    </message>
    <message>
        <source>まあまあ(&amp;1)</source>
        <translation>&amp;1 Standard</translation>
    </message>
    <message>
        <source>すごいよ(&amp;2)</source>
        <translation>&amp;2 Expert</translation>
    </message>
    <message>
        <source>せってい(&amp;O)</source>
        <translation>&amp;Options...</translation>
    </message>
    <message>
        <source>スコア(&amp;C)</source>
        <translation>S&amp;cores...</translation>
    </message>
    <message>
        <source>おわり(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>あそびかた(&amp;P)</source>
        <translation>How to &amp;Play</translation>
    </message>
    <message>
        <source>バージョン情報(&amp;A)</source>
        <translation>&amp;About Zoruka</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>拡大(&amp;I)</source>
        <translation>Zoom &amp;in</translation>
    </message>
    <message>
        <source>縮小(&amp;U)</source>
        <translation>Zoom &amp;out</translation>
    </message>
    <message>
        <source>キーを表示(&amp;K)</source>
        <translation>Show &amp;keys</translation>
    </message>
    <message>
        <source>100 %(&amp;1)</source>
        <translation>&amp;100%</translation>
    </message>
    <message>
        <source>150 %(&amp;5)</source>
        <translation>1&amp;50%</translation>
    </message>
    <message>
        <source>200 %(&amp;2)</source>
        <translation>&amp;200%</translation>
    </message>
    <message>
        <source>全画面表示(&amp;F)</source>
        <translation>&amp;Full screen</translation>
    </message>
    <message>
        <source>ネット対戦をひらく(&amp;N)</source>
        <translation>Host a &amp;Network Match...</translation>
    </message>
    <message>
        <source>ネット対戦にくわわる(&amp;J)</source>
        <translation>&amp;Join a Network Match...</translation>
    </message>
    <message>
        <source>ネット対戦をやめる(&amp;L)</source>
        <translation>&amp;Leave the Network Match</translation>
    </message>
    <message>
        <source>インターネット対戦をひらく(&amp;I)</source>
        <translation>Host over the &amp;Internet...</translation>
    </message>
    <message>
        <source>招待状でくわわる(&amp;V)</source>
        <translation>Join with an In&amp;vitation...</translation>
    </message>
</context>
<context>
    <name>zoruka::HelpWindow</name>
    <message>
        <source>ゾルカ ヘルプ</source>
        <translation>Zoruka Help</translation>
    </message>
    <message>
        <source>目次</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>索引</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>検索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>キーワードを入力</source>
        <translation>Type a keyword</translation>
    </message>
    <message>
        <source>さがす言葉</source>
        <translation>Words to find</translation>
    </message>
    <message>
        <source>見つかりませんでした。</source>
        <translation>Nothing found.</translation>
    </message>
    <message>
        <source>%1 つの項目に %2 か所あります。</source>
        <translation>Topics found: %1, matches: %2.</translation>
    </message>
    <message>
        <source>検索結果</source>
        <translation>Search results</translation>
    </message>
</context>
<context>
    <name>zoruka::HostDialog</name>
    <message>
        <source>ネット対戦をひらく</source>
        <translation>Host a Network Match</translation>
    </message>
    <message>
        <source>このパソコンのアドレス（相手に伝えてください）</source>
        <translation>This computer&apos;s addresses (tell them to the other player)</translation>
    </message>
    <message>
        <source>ネットワークにつながっていません</source>
        <translation>Not connected to a network</translation>
    </message>
    <message>
        <source>このパソコンのアドレス</source>
        <translation>This computer&apos;s addresses</translation>
    </message>
    <message>
        <source>参加番号</source>
        <translation>Join code</translation>
    </message>
    <message>
        <source>遅れをそろえる（自分の操作も往復の時間だけ遅らせる）</source>
        <translation>Even out the delay (hold my own presses for the round trip)</translation>
    </message>
    <message>
        <source>受付を始める</source>
        <translation>Start hosting</translation>
    </message>
    <message>
        <source>やめる</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>参加番号 %1</source>
        <translation>Join code %1</translation>
    </message>
    <message>
        <source>参加を待っています…</source>
        <translation>Waiting for a player…</translation>
    </message>
    <message>
        <source>ポートが使えません: %1</source>
        <translation>The port is in use: %1</translation>
    </message>
    <message>
        <source>まちがった番号が3回続いたので、受付をやめました</source>
        <translation>Hosting stopped after three wrong codes</translation>
    </message>
</context>
<context>
    <name>zoruka::InternetDialog</name>
    <message>
        <source>インターネット対戦の設定</source>
        <translation>Internet Play Settings</translation>
    </message>
    <message>
        <source>ホストするときルーターにポートを開けてもらう（UPnP・NAT-PMP）</source>
        <translation>Ask the router to open a port when hosting (UPnP, NAT-PMP)</translation>
    </message>
    <message>
        <source>STUN サーバー（外から見たアドレスを調べる）</source>
        <translation>STUN server (finds your address as the internet sees it)</translation>
    </message>
    <message>
        <source>アドレス</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>ポート</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>TURN サーバー（つながらないときの中継）</source>
        <translation>TURN server (relays when nothing else gets through)</translation>
    </message>
    <message>
        <source>ユーザー名</source>
        <translation>User name</translation>
    </message>
    <message>
        <source>パスワード</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>どちらも空欄のままでかまいません。サーバーはゲームの側にはなく、クラブやコミュニティ、グローバルアドレスを持つ友だちなど、だれかが運営するものを入れます。パスワードは設定ファイルとは別の、あなただけが読めるファイルに保存します。</source>
        <translation>Both may stay blank. The game runs no server of its own: enter one that someone runs for you, such as a club, a community or a friend with a public address. The password is kept apart from the settings, in a file only you can read.</translation>
    </message>
    <message>
        <source>保存されたパスワードは、ほかの人にも読めるファイルなどにあったので使いませんでした。入れなおしてください。</source>
        <translation>The saved password was not used: others could read its file. Please enter it again.</translation>
    </message>
    <message>
        <source>ＯＫ</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>サーバーのアドレスには、英数字と「. : % - _ [ ]」だけが使えます</source>
        <translation>A server address may hold only letters, digits and &quot;. : % - _ [ ]&quot;</translation>
    </message>
    <message>
        <source>ユーザー名とパスワードには、空白のない半角の英数字と記号だけが使えます</source>
        <translation>The user name and password may hold only ASCII letters, digits and symbols, no blanks</translation>
    </message>
    <message>
        <source>TURN サーバーにはユーザー名とパスワードも入れてください</source>
        <translation>A TURN server also needs a user name and a password</translation>
    </message>
</context>
<context>
    <name>zoruka::InternetHostDialog</name>
    <message>
        <source>インターネット対戦をひらく</source>
        <translation>Host over the Internet</translation>
    </message>
    <message>
        <source>ルーターにポートを開けてもらう（UPnP、NAT-PMP）</source>
        <translation>Ask my router to open a port (UPnP, NAT-PMP)</translation>
    </message>
    <message>
        <source>遅れをそろえる（自分の操作も往復の時間だけ遅らせる）</source>
        <translation>Even out the delay (hold my own presses for the round trip)</translation>
    </message>
    <message>
        <source>招待状</source>
        <translation>Invitation</translation>
    </message>
    <message>
        <source>コピー</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>招待状をコピーしました</source>
        <translation>The invitation is copied</translation>
    </message>
    <message>
        <source>これを相手に送ってください。これを持っている人は誰でもこの対戦に参加できます。</source>
        <translation>Send this to your opponent; anyone who has it can join this match.</translation>
    </message>
    <message>
        <source>受付を始める</source>
        <translation>Start Hosting</translation>
    </message>
    <message>
        <source>やめる</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>まちがった番号が3回続いたので、受付をやめました</source>
        <translation>Three wrong codes in a row: hosting stopped</translation>
    </message>
    <message>
        <source>ちがう鍵を持つ相手がつなごうとしたので、断りました。受付は続いています。</source>
        <translation>Someone with another key tried to connect and was turned away. Still hosting.</translation>
    </message>
</context>
<context>
    <name>zoruka::InvitationJoinDialog</name>
    <message>
        <source>招待状で対戦にくわわる</source>
        <translation>Join with an Invitation</translation>
    </message>
    <message>
        <source>招待状（ホストから届いた一行を貼り付けてください）</source>
        <translation>Invitation (paste the line the host sent you)</translation>
    </message>
    <message>
        <source>貼り付け</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>参加する</source>
        <translation>Join</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ホストから届いた招待状を貼り付けてください</source>
        <translation>Paste the invitation the host sent you</translation>
    </message>
</context>
<context>
    <name>zoruka::JoinDialog</name>
    <message>
        <source>ネット対戦にくわわる</source>
        <translation>Join a Network Match</translation>
    </message>
    <message>
        <source>アドレス</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>参加番号</source>
        <translation>Join code</translation>
    </message>
    <message>
        <source>参加する</source>
        <translation>Join</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>6けたの参加番号を入れてください</source>
        <translation>Enter the six-digit join code</translation>
    </message>
    <message>
        <source>接続しています…</source>
        <translation>Connecting…</translation>
    </message>
    <message>
        <source>アドレスが正しくありません</source>
        <translation>That is not an address</translation>
    </message>
    <message>
        <source>接続できませんでした</source>
        <translation>Could not connect</translation>
    </message>
    <message>
        <source>番号がちがいます</source>
        <translation>Wrong code</translation>
    </message>
    <message>
        <source>対戦中です</source>
        <translation>A match is in progress</translation>
    </message>
    <message>
        <source>バージョンが違います（ホスト %1、こちら %2）</source>
        <translation>Versions differ: host %1, you %2</translation>
    </message>
    <message>
        <source>相手との接続が切れました</source>
        <translation>The connection to the other player was lost</translation>
    </message>
</context>
<context>
    <name>zoruka::LevelRowHead</name>
    <message>
        <source> はじめて</source>
        <translation> Beginner</translation>
    </message>
    <message>
        <source> まあまあ</source>
        <translation> Standard</translation>
    </message>
    <message>
        <source> すごいよ</source>
        <translation> Expert</translation>
    </message>
    <message>
        <source>いまのレベル</source>
        <translation>Current level</translation>
    </message>
</context>
<context>
    <name>zoruka::NetworkDialogs</name>
    <message>
        <source>キーボードで遊ぶ</source>
        <translation>Keyboard</translation>
    </message>
    <message>
        <source>マウスで遊ぶ</source>
        <translation>Mouse</translation>
    </message>
    <message>
        <source>あなたの操作</source>
        <translation>You play with</translation>
    </message>
    <message>
        <source>ポート</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>ジョーカも使う</source>
        <translation>Play with the joker</translation>
    </message>
    <message>
        <source>ＡとＫは連続する</source>
        <translation>Ace and king connect</translation>
    </message>
    <message>
        <source>場札も全て出す</source>
        <translation>Flip field cards too</translation>
    </message>
    <message>
        <source>マウスのお手つきを許す</source>
        <translation>Forgive mouse fouls</translation>
    </message>
    <message>
        <source>手札の残り枚数を表示する</source>
        <translation>Show cards left in hand</translation>
    </message>
    <message>
        <source>レベル：%1</source>
        <translation>Level: %1</translation>
    </message>
    <message>
        <source>%1&#x3000;%2</source>
        <translation>%1  %2</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>このパソコンでポートを開く</source>
        <translation>Open a port on this computer</translation>
    </message>
    <message>
        <source>ルーターにポートを開けてもらう</source>
        <translation>Ask the router to open it to the internet</translation>
    </message>
    <message>
        <source>外から届くアドレスか確かめる</source>
        <translation>Check the outside address</translation>
    </message>
    <message>
        <source>この対戦の鍵を作り、招待状を書く</source>
        <translation>Make this match&apos;s key and write the invitation</translation>
    </message>
    <message>
        <source>相手の参加を待つ</source>
        <translation>Wait for your opponent</translation>
    </message>
    <message>
        <source>招待状を読む</source>
        <translation>Read the invitation</translation>
    </message>
    <message>
        <source>ホストにつなぐ</source>
        <translation>Connect to the host</translation>
    </message>
    <message>
        <source>おたがいが同じ鍵を持つか確かめる</source>
        <translation>Check that both hold the same key</translation>
    </message>
    <message>
        <source>参加を申し込む</source>
        <translation>Ask to join</translation>
    </message>
    <message>
        <source>このパソコンのポートが使えません: %1</source>
        <translation>This computer cannot use the port: %1</translation>
    </message>
    <message>
        <source>ルーターが答えませんでした。ルーターの設定で UPnP か NAT-PMP を有効にしてから、もう一度試してください。</source>
        <translation>No router answered. Turn on UPnP or NAT-PMP in your router&apos;s settings, then try again.</translation>
    </message>
    <message>
        <source>ルーターがポートを開けるのを断りました（%1）。ルーターの設定で UPnP か NAT-PMP を許してから、もう一度試してください。</source>
        <translation>The router refused to open the port (%1). Allow UPnP or NAT-PMP in your router&apos;s settings, then try again.</translation>
    </message>
    <message>
        <source>ルーターの外側のアドレスが公開されていません（プロバイダーのキャリアグレードNAT）。インターネットからこのパソコンには届きません。相手にホストになってもらうか、プロバイダーに公開のアドレスを頼んでください。</source>
        <translation>Your router&apos;s outside address is not public (your provider&apos;s carrier-grade NAT): this computer cannot be reached from the internet. Let your opponent host instead, or ask your provider for a public address.</translation>
    </message>
    <message>
        <source>このパソコンにはインターネットから届くアドレスがありません。「ルーターにポートを開けてもらう」を選んでください。</source>
        <translation>This computer has no address the internet can reach. Choose &quot;Ask my router to open a port&quot;.</translation>
    </message>
    <message>
        <source>このパソコンが対戦の鍵を作れませんでした。</source>
        <translation>This computer could not make the match&apos;s key.</translation>
    </message>
    <message>
        <source>ルーターがポートを閉じました。もう一度受付を始めてください。</source>
        <translation>The router closed the port. Start hosting again.</translation>
    </message>
    <message>
        <source>これは招待状ではありません。ホストから届いた「ZRK」で始まる一行を貼り付けてください。</source>
        <translation>This is not an invitation. Paste the line starting with &quot;ZRK&quot; that the host sent you.</translation>
    </message>
    <message>
        <source>招待状がこわれています（途中で切れたか、変わっています）。届いた一行をそのまま貼り付けてください。</source>
        <translation>The invitation is damaged (cut short or changed). Paste the whole line exactly as it came.</translation>
    </message>
    <message>
        <source>別のバージョンのゾルカの招待状です（招待状の版 %1）。同じバージョンどうしで遊んでください。</source>
        <translation>This invitation is from another version of Zoruka (invitation version %1). Play with the same version on both sides.</translation>
    </message>
    <message>
        <source>招待状にホストのアドレスがありません。</source>
        <translation>The invitation holds no address of the host.</translation>
    </message>
    <message>
        <source>ホストが答えません。ホストがまだ受付中か確かめてください。</source>
        <translation>The host does not answer. Check that the host is still hosting.</translation>
    </message>
    <message>
        <source>鍵が合いません。この招待状は今の受付のものではありません。新しい招待状をもらってください。</source>
        <translation>Wrong key: this invitation is not for the host&apos;s current match. Ask for a new invitation.</translation>
    </message>
    <message>
        <source>途中で通信が書き換えられたので、接続をやめました。</source>
        <translation>The connection was changed on the way, so it was closed.</translation>
    </message>
    <message>
        <source>答えた相手は暗号化した対戦ができません。ゾルカのホストではないかもしれません。</source>
        <translation>Whoever answered cannot play a sealed match; it may not be a Zoruka host.</translation>
    </message>
    <message>
        <source>・%1</source>
        <translation>· %1</translation>
    </message>
    <message>
        <source>▶ %1…</source>
        <translation>▶ %1...</translation>
    </message>
    <message>
        <source>✓ %1</source>
        <translation>✓ %1</translation>
    </message>
    <message>
        <source>✓ %1（%2）</source>
        <translation>✓ %1 (%2)</translation>
    </message>
    <message>
        <source>✗ %1：できませんでした</source>
        <translation>✗ %1: failed</translation>
    </message>
    <message>
        <source>インターネット対戦に使う部品を読み込めませんでした（%1）。ゾルカを入れ直してください。</source>
        <translation>The part of Zoruka that plays over the internet could not be loaded (%1). Install Zoruka again.</translation>
    </message>
</context>
<context>
    <name>zoruka::NetworkStatus</name>
    <message>
        <source>%1&#x3000;往復 %2 ms</source>
        <translation>%1, round trip %2 ms</translation>
    </message>
    <message>
        <source>参加を待っています（番号 %1）</source>
        <translation>Waiting for a player (code %1)</translation>
    </message>
    <message>
        <source>相手がくわわりました</source>
        <translation>A player has joined</translation>
    </message>
    <message>
        <source>ホストのスタートを待っています</source>
        <translation>Waiting for the host to start</translation>
    </message>
    <message>
        <source>対戦中</source>
        <translation>In play</translation>
    </message>
    <message>
        <source>通信が遅れています…</source>
        <translation>The link is slow…</translation>
    </message>
    <message>
        <source>相手との接続が切れました。この試合は記録されません。</source>
        <translation>The connection to the other player was lost. This match does not count.</translation>
    </message>
    <message>
        <source>ホストが対戦をやめました。</source>
        <translation>The host ended the network match.</translation>
    </message>
    <message>
        <source>まちがった番号が3回続いたので、受付をやめました。</source>
        <translation>Hosting stopped after three wrong codes.</translation>
    </message>
    <message>
        <source>相手の接続が途切れています。待っています…</source>
        <translation>The other player&apos;s connection is interrupted. Waiting…</translation>
    </message>
    <message>
        <source>%1 秒後に再開します</source>
        <translation>Resuming in %1 s</translation>
    </message>
    <message>
        <source>%1&#x3000;インターネットで接続中、往復 %2 ms</source>
        <translation>%1 · connected over the internet, round trip %2 ms</translation>
    </message>
    <message>
        <source>招待状を持つ相手を待っています</source>
        <translation>Waiting for whoever holds the invitation</translation>
    </message>
</context>
<context>
    <name>zoruka::OptionsDialog</name>
    <message>
        <source>サウンドを使う</source>
        <translation>Play sounds</translation>
    </message>
    <message>
        <source>お手つきを音で知らせる</source>
        <translation>Beep on a foul</translation>
    </message>
    <message>
        <source>手札の残り枚数を表示する</source>
        <translation>Show cards left in hand</translation>
    </message>
    <message>
        <source>右クリックで右の台札を出す</source>
        <translation>Right click: right pile</translation>
    </message>
    <message>
        <source>ジョーカも使う</source>
        <translation>Play with the joker</translation>
    </message>
    <message>
        <source>ＡとＫは連続する</source>
        <translation>Ace and king connect</translation>
    </message>
    <message>
        <source>場札も全て出す</source>
        <translation>Flip field cards too</translation>
    </message>
    <message>
        <source>マウスのお手つきを許す</source>
        <translation>Forgive mouse fouls</translation>
    </message>
    <message>
        <source>キーボードで遊ぶ</source>
        <translation>Keyboard</translation>
    </message>
    <message>
        <source>マウスで遊ぶ</source>
        <translation>Mouse</translation>
    </message>
    <message>
        <source>パソコンが相手</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>下手</source>
        <translation>Lower side</translation>
    </message>
    <message>
        <source>上手</source>
        <translation>Upper side</translation>
    </message>
    <message>
        <source>オプション</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>ルール ＆ セットアップ</source>
        <translation>Rules and setup</translation>
    </message>
    <message>
        <source>キーの割り当て</source>
        <translation>Keys for the field cards</translation>
    </message>
    <message>
        <source>いっせのせキー</source>
        <translation>Flip key</translation>
    </message>
    <message>
        <source>ＯＫ</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%1の場札 %2 のキー</source>
        <translation>%1, key for field card %2</translation>
    </message>
    <message>
        <source>タイマを開く</source>
        <translation>Open the timings</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>・</source>
        <comment>before the last field card number</comment>
        <translation> and </translation>
    </message>
    <message>
        <source>・</source>
        <comment>between field card numbers</comment>
        <translation>, </translation>
    </message>
    <message numerus="yes">
        <source>下手の場札 %1</source>
        <extracomment>The field cards of one side a key is chosen for; %1 is their numbers, 1 to 4.</extracomment>
        <translation>
            <numerusform>lower field card %1</numerusform>
            <numerusform>lower field cards %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>上手の場札 %1</source>
        <translation>
            <numerusform>upper field card %1</numerusform>
            <numerusform>upper field cards %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>※「%1」キーが %n か所で重複：%2</source>
        <extracomment>%1 is the key, %n how many jobs it has, %2 the list of them.</extracomment>
        <translation>
            <numerusform>* Key &quot;%1&quot; is used once: %2</numerusform>
            <numerusform>* Key &quot;%1&quot; is used %n times: %2</numerusform>
        </translation>
    </message>
    <message>
        <source>いっせのせキー</source>
        <comment>the last job a clashing key has</comment>
        <translation>the flip key</translation>
    </message>
    <message>
        <source>インターネット…</source>
        <translation>Internet...</translation>
    </message>
</context>
<context>
    <name>zoruka::PlainMessageBoxes</name>
    <message>
        <source>サウンド・エラー</source>
        <translation>Sound error</translation>
    </message>
    <message>
        <source>ヘルプエラー</source>
        <translation>Help error</translation>
    </message>
    <message>
        <source>ゾルカ</source>
        <translation>Zoruka</translation>
    </message>
    <message>
        <source>ゾルカはもう開いています</source>
        <translation>Zoruka is already open</translation>
    </message>
</context>
<context>
    <name>zoruka::ScoresDialog</name>
    <message>
        <source>スコア</source>
        <translation>Scores</translation>
    </message>
    <message>
        <source>レベル</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>勝ち</source>
        <translation>Won</translation>
    </message>
    <message>
        <source>負け</source>
        <translation>Lost</translation>
    </message>
    <message>
        <source>引分け</source>
        <translation>Drawn</translation>
    </message>
    <message>
        <source>勝率</source>
        <translation>Win %</translation>
    </message>
    <message>
        <source>合  計</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>クリア</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>連勝中</source>
        <translation>Streak</translation>
    </message>
    <message>
        <source>最長連勝</source>
        <translation>Longest</translation>
    </message>
    <message>
        <source>最速の勝ち</source>
        <translation>Fastest win</translation>
    </message>
    <message>
        <source>－</source>
        <translation>–</translation>
    </message>
    <message>
        <source>%1 秒</source>
        <translation>%1 s</translation>
    </message>
</context>
<context>
    <name>zoruka::TimingDialog</name>
    <message>
        <source>タイマ</source>
        <translation>Timings</translation>
    </message>
    <message>
        <source>レベル</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>
