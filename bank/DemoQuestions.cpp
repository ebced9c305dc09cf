/*
 * Builds the fixed list of demo questions in the order they are stored in the bank. Four local
 * lambdas append through makeQuestion, one for each type code from 1 to 4. Single-choice questions
 * take exactly four options and multiple-choice questions a caller-sized list; true/false
 * questions get the key Y or N, and fill-in questions only an answer. demoBankContent numbers the
 * questions per type in this order, so inserting one shifts the serial of every later question of
 * its type. The list holds 53 single-choice, 22 multiple-choice, 22 true/false and 23 fill-in
 * questions, 120 in all.
 */
#include "DemoQuestions.h"

#include <initializer_list>

using namespace Qt::Literals::StringLiterals;

namespace korv::bank {

namespace {

// One place fills the option slots, so a question can never end up with a gap
// between used options (the exam pages show options up to the first empty one).
DemoQuestion makeQuestion(int type, const QString& section, const QString& content,
                          const QString& key, std::initializer_list<QString> options = {})
{
    // The empty braces value-initialise select, so slots no option reaches stay as empty strings.
    DemoQuestion q{type, section, content, key, {}};
    int i = 0;
    // Options fill slots 0, 1, 2… in the order given: a four-option call fills A to D and leaves E
    // empty.
    for (const QString& option : options)
        q.select[i++] = option;
    return q;
}

} // namespace

QList<DemoQuestion> demoQuestions()
{
    // Each chapter's section text is defined once, so every question of a chapter carries the
    // identical string.
    const QString basics = u"第1章 计算机基础"_s;
    const QString numbers = u"第2章 数制与编码"_s;
    const QString system = u"第3章 操作系统"_s;
    const QString office = u"第4章 办公软件"_s;
    const QString network = u"第5章 网络与因特网"_s;
    const QString safety = u"第6章 信息安全"_s;

    QList<DemoQuestion> list;
    // Each lambda captures list by reference and appends to it, so call order is storage order.
    const auto single = [&](const QString& section, const QString& content, const QString& key,
                            const QString& a, const QString& b, const QString& c,
                            const QString& d) {
        // The key is a letter naming an option's position: "C" selects c, the third argument.
        list.append(makeQuestion(1, section, content, key, {a, b, c, d}));
    };
    const auto multiple = [&](const QString& section, const QString& content, const QString& key,
                              std::initializer_list<QString> options) {
        // Keys list the correct letters in ascending order, as syntheticBankContent's generated
        // keys also do. "ABD" selects the first, second and fourth options.
        list.append(makeQuestion(2, section, content, key, options));
    };
    const auto judge = [&](const QString& section, const QString& content, bool right) {
        // Y and N are the only keys true/false questions get, here and in the synthetic bank.
        list.append(makeQuestion(3, section, content, right ? u"Y"_s : u"N"_s));
    };
    const auto blank = [&](const QString& section, const QString& content, const QString& key) {
        // No options; the key is the exact text expected.
        list.append(makeQuestion(4, section, content, key));
    };

    // 单选题
    single(basics, u"被称为计算机“大脑”、负责运算和控制的部件是（　）。"_s, u"C"_s, u"内存"_s,
           u"硬盘"_s, u"中央处理器（CPU）"_s, u"显卡"_s);
    // Each call passes section, question, key, then options A to D.
    single(basics, u"下列设备中，属于输入设备的是（　）。"_s, u"D"_s, u"显示器"_s, u"打印机"_s,
           u"音箱"_s, u"键盘"_s);
    single(basics, u"下列设备中，属于输出设备的是（　）。"_s, u"A"_s, u"打印机"_s, u"鼠标"_s,
           u"扫描仪"_s, u"麦克风"_s);
    single(basics, u"计算机突然断电后，其中的信息会全部丢失的是（　）。"_s, u"B"_s, u"ROM"_s,
           u"RAM"_s, u"硬盘"_s, u"U盘"_s);
    single(basics, u"世界上第一台电子计算机ENIAC诞生于（　）年。"_s, u"B"_s, u"1936"_s, u"1946"_s,
           u"1956"_s, u"1966"_s);
    single(basics, u"计算机硬件由运算器、控制器、存储器、输入设备和（　）五大部分组成。"_s, u"D"_s,
           u"键盘"_s, u"主板"_s, u"电源"_s, u"输出设备"_s);
    single(basics, u"冯·诺依曼型计算机的基本工作原理是（　）。"_s, u"D"_s, u"多媒体技术"_s,
           u"人工智能"_s, u"网络互联"_s, u"存储程序控制"_s);
    single(basics, u"计算机软件一般分为系统软件和（　）两大类。"_s, u"A"_s, u"应用软件"_s,
           u"办公软件"_s, u"游戏软件"_s, u"杀毒软件"_s);
    single(basics, u"下列软件中，属于应用软件的是（　）。"_s, u"C"_s, u"Windows"_s, u"Linux"_s,
           u"Excel"_s, u"Android"_s);
    single(basics, u"计算机能直接识别和执行的语言是（　）。"_s, u"C"_s, u"汇编语言"_s,
           u"高级语言"_s, u"机器语言"_s, u"自然语言"_s);
    single(basics, u"下列存储设备中，CPU能直接访问的是（　）。"_s, u"B"_s, u"硬盘"_s, u"内存"_s,
           u"光盘"_s, u"U盘"_s);
    single(basics, u"CPU主频的单位通常是（　）。"_s, u"A"_s, u"GHz"_s, u"GB"_s, u"dpi"_s, u"bps"_s);

    // Binary 1010 is 8 + 2 = 10, the third option, so the key is C.
    single(numbers, u"二进制数1010转换成十进制数是（　）。"_s, u"C"_s, u"5"_s, u"8"_s, u"10"_s,
           u"12"_s);
    // 25 = 16 + 8 + 1, which is binary 11001, option A.
    single(numbers, u"十进制数25转换成二进制数是（　）。"_s, u"A"_s, u"11001"_s, u"10101"_s,
           u"11010"_s, u"10011"_s);
    single(numbers, u"计算机中存储容量的基本单位是（　）。"_s, u"B"_s, u"位（bit）"_s,
           u"字节（Byte）"_s, u"赫兹（Hz）"_s, u"像素"_s);
    single(numbers, u"1 KB等于（　）字节。"_s, u"D"_s, u"100"_s, u"512"_s, u"1000"_s, u"1024"_s);
    single(numbers, u"1 GB等于（　）。"_s, u"B"_s, u"1024 KB"_s, u"1024 MB"_s, u"1000 MB"_s,
           u"1024 TB"_s);
    single(numbers, u"一个字节由（　）个二进制位组成。"_s, u"C"_s, u"2"_s, u"4"_s, u"8"_s, u"16"_s);
    // Hex 1F is 16 + 15 = 31, option A.
    single(numbers, u"十六进制数1F转换成十进制数是（　）。"_s, u"A"_s, u"31"_s, u"15"_s, u"16"_s,
           u"32"_s);
    // The values are 15, 14, 17 and 16, so hexadecimal 11 (option C) is the largest.
    single(numbers, u"下列数中最大的是（　）。"_s, u"C"_s, u"二进制数1111"_s, u"八进制数16"_s,
           u"十六进制数11"_s, u"十进制数16"_s);
    single(numbers, u"在计算机内部，数据和指令都是用（　）表示的。"_s, u"B"_s, u"十进制"_s,
           u"二进制"_s, u"八进制"_s, u"十六进制"_s);
    single(numbers, u"在GB2312编码中，存储一个汉字需要（　）个字节。"_s, u"B"_s, u"1"_s, u"2"_s,
           u"3"_s, u"4"_s);
    single(numbers, u"标准ASCII码用（　）位二进制数对一个字符编码。"_s, u"A"_s, u"7"_s, u"10"_s,
           u"16"_s, u"32"_s);

    single(system, u"在Windows中，被删除的文件通常先放入（　）。"_s, u"B"_s, u"剪贴板"_s,
           u"回收站"_s, u"文档"_s, u"桌面"_s);
    single(system, u"在Windows中，“复制”的快捷键是（　）。"_s, u"A"_s, u"Ctrl+C"_s, u"Ctrl+V"_s,
           u"Ctrl+X"_s, u"Ctrl+Z"_s);
    single(system, u"在Windows中，“粘贴”的快捷键是（　）。"_s, u"D"_s, u"Ctrl+C"_s, u"Ctrl+X"_s,
           u"Ctrl+Z"_s, u"Ctrl+V"_s);
    single(system, u"在Windows中，用于在已打开的窗口之间切换的组合键是（　）。"_s, u"B"_s,
           u"Alt+F4"_s, u"Alt+Tab"_s, u"Ctrl+A"_s, u"Ctrl+S"_s);
    single(system, u"扩展名为.txt的文件是（　）。"_s, u"C"_s, u"图像文件"_s, u"声音文件"_s,
           u"纯文本文件"_s, u"可执行程序"_s);
    single(system, u"在Windows中，下列字符不能出现在文件名中的是（　）。"_s, u"C"_s, u"下划线“_”"_s,
           u"空格"_s, u"问号“?”"_s, u"数字"_s);
    single(system, u"在Windows资源管理器中选定多个不连续的文件，应按住（　）键再逐个单击。"_s,
           u"D"_s, u"Shift"_s, u"Alt"_s, u"Tab"_s, u"Ctrl"_s);
    single(system, u"在Windows中，关闭当前应用程序窗口的组合键是（　）。"_s, u"A"_s, u"Alt+F4"_s,
           u"Ctrl+S"_s, u"Ctrl+P"_s, u"Shift+F1"_s);

    single(office, u"在Word中，“保存”文档的快捷键是（　）。"_s, u"C"_s, u"Ctrl+O"_s, u"Ctrl+N"_s,
           u"Ctrl+S"_s, u"Ctrl+P"_s);
    single(office, u"Word 2010文档默认的扩展名是（　）。"_s, u"D"_s, u".xlsx"_s, u".pptx"_s,
           u".txt"_s, u".docx"_s);
    single(office, u"在Excel中，单元格地址“B3”表示（　）。"_s, u"B"_s, u"第B行第3列"_s,
           u"第B列第3行"_s, u"第3列第2行"_s, u"第3个工作表"_s);
    single(office, u"在Excel中，用于求和的函数是（　）。"_s, u"C"_s, u"AVERAGE"_s, u"MAX"_s,
           u"SUM"_s, u"COUNT"_s);
    single(office, u"在Excel中输入公式时，应先输入（　）。"_s, u"B"_s, u"冒号"_s, u"等号"_s,
           u"引号"_s, u"问号"_s);
    // (2 + 4 + 6) / 3 = 4, the fourth option, so the key is D.
    single(office, u"在Excel中，公式“=AVERAGE(2,4,6)”的结果是（　）。"_s, u"D"_s, u"2"_s, u"6"_s,
           u"12"_s, u"4"_s);
    single(office, u"PowerPoint主要用于制作（　）。"_s, u"A"_s, u"演示文稿"_s, u"电子表格"_s,
           u"数据库"_s, u"网页"_s);
    single(office, u"在Word中，将选中的文字设为加粗的快捷键是（　）。"_s, u"C"_s, u"Ctrl+I"_s,
           u"Ctrl+U"_s, u"Ctrl+B"_s, u"Ctrl+E"_s);
    single(office, u"一个Excel文件称为一个（　）。"_s, u"A"_s, u"工作簿"_s, u"工作表"_s,
           u"单元格"_s, u"演示文稿"_s);

    single(network, u"因特网使用的基本通信协议是（　）。"_s, u"B"_s, u"HTTP"_s, u"TCP/IP"_s,
           u"FTP"_s, u"SMTP"_s);
    single(network, u"电子邮件地址“zhang@163.com”中，“163.com”表示（　）。"_s, u"C"_s, u"用户名"_s,
           u"密码"_s, u"邮件服务器的域名"_s, u"收件人姓名"_s);
    single(network, u"网址开头的“http”是指（　）。"_s, u"A"_s, u"超文本传输协议"_s,
           u"文件传输协议"_s, u"邮件传输协议"_s, u"网络地址"_s);
    single(network, u"域名中的“.cn”代表（　）。"_s, u"D"_s, u"教育机构"_s, u"商业机构"_s,
           u"政府部门"_s, u"中国"_s);
    single(network, u"按覆盖范围分，一所学校校园内部的网络一般属于（　）。"_s, u"A"_s, u"局域网"_s,
           u"城域网"_s, u"广域网"_s, u"因特网"_s);
    single(network, u"IPv4地址由（　）位二进制数组成。"_s, u"B"_s, u"16"_s, u"32"_s, u"64"_s,
           u"128"_s);
    single(network, u"下列域名后缀中，表示教育机构的是（　）。"_s, u"C"_s, u".com"_s, u".gov"_s,
           u".edu"_s, u".org"_s);
    single(network, u"把网络上的文件保存到自己的计算机中，叫做（　）。"_s, u"B"_s, u"上传"_s,
           u"下载"_s, u"浏览"_s, u"搜索"_s);

    single(safety, u"计算机病毒是一种（　）。"_s, u"C"_s, u"能传染人的细菌"_s, u"计算机硬件故障"_s,
           u"人为编写的有破坏性的程序"_s, u"计算机上的灰尘"_s);
    single(safety, u"下列密码中，安全性最高的是（　）。"_s, u"D"_s, u"123456"_s, u"20080808"_s,
           u"abcdef"_s, u"Xy#7pQ2!m9"_s);
    single(safety, u"用于在内部网络和外部网络之间进行访问控制、阻挡非法访问的是（　）。"_s, u"A"_s,
           u"防火墙"_s, u"网卡"_s, u"显卡"_s, u"声卡"_s);
    single(safety, u"收到陌生人发来的带附件的可疑邮件，正确的做法是（　）。"_s, u"C"_s,
           u"立即打开附件"_s, u"转发给同学"_s, u"不打开附件并删除"_s, u"回复索要更多文件"_s);
    single(safety, u"计算机病毒的特点不包括（　）。"_s, u"D"_s, u"传染性"_s, u"潜伏性"_s,
           u"破坏性"_s, u"免疫性"_s);

    // 多选题
    multiple(basics, u"下列设备中，属于输入设备的有（　）。"_s, u"ABD"_s,
             {u"键盘"_s, u"鼠标"_s, u"显示器"_s, u"扫描仪"_s, u"打印机"_s});
    // Multiple-choice calls pass section, question, key, then an option list of four or five
    // entries.
    multiple(basics, u"下列设备中，属于输出设备的有（　）。"_s, u"ACD"_s,
             {u"打印机"_s, u"麦克风"_s, u"显示器"_s, u"音箱"_s, u"键盘"_s});
    multiple(basics, u"下列属于外存储器的有（　）。"_s, u"BDE"_s,
             {u"内存条"_s, u"硬盘"_s, u"CPU"_s, u"U盘"_s, u"光盘"_s});
    multiple(basics, u"下列软件中，属于操作系统的有（　）。"_s, u"BCE"_s,
             {u"Word"_s, u"Windows"_s, u"Linux"_s, u"Excel"_s, u"macOS"_s});
    // Only four options: slot E stays empty, and because options are filled from the front there
    // is no gap before it.
    multiple(basics, u"下列软件中，属于应用软件的有（　）。"_s, u"AC"_s,
             {u"Word"_s, u"Windows"_s, u"Photoshop"_s, u"Linux"_s});
    multiple(basics, u"CPU主要由（　）组成。"_s, u"BC"_s,
             {u"硬盘"_s, u"运算器"_s, u"控制器"_s, u"内存条"_s});
    multiple(basics, u"关于内存储器RAM，下列说法正确的有（　）。"_s, u"ABD"_s,
             {u"断电后数据会丢失"_s, u"可以读也可以写"_s, u"属于外存储器"_s, u"CPU可以直接访问"_s});
    // 1010 in binary, 12 in octal and A in hex all equal 10. Binary 1100 is 12 and octal 10 is 8,
    // so the key is ABC.
    multiple(
        numbers, u"下列数中，与十进制数10相等的有（　）。"_s, u"ABC"_s,
        {u"二进制数1010"_s, u"八进制数12"_s, u"十六进制数A"_s, u"二进制数1100"_s, u"八进制数10"_s});
    multiple(numbers, u"下列存储单位换算中，正确的有（　）。"_s, u"ABD"_s,
             {u"1 KB = 1024 B"_s, u"1 MB = 1024 KB"_s, u"1 GB = 1000 MB"_s, u"1 B = 8 bit"_s});
    multiple(
        system, u"在Windows中，能关闭当前窗口的操作有（　）。"_s, u"AB"_s,
        {u"单击窗口右上角的“关闭”按钮"_s, u"按Alt+F4"_s, u"按Ctrl+C"_s, u"单击“最小化”按钮"_s});
    multiple(system, u"下列组合键中，与剪贴板操作（复制、剪切、粘贴）有关的有（　）。"_s, u"ACD"_s,
             {u"Ctrl+C"_s, u"Ctrl+S"_s, u"Ctrl+X"_s, u"Ctrl+V"_s, u"Ctrl+P"_s});
    multiple(system, u"下列文件扩展名中，表示图像文件的有（　）。"_s, u"BCE"_s,
             {u".mp3"_s, u".jpg"_s, u".bmp"_s, u".txt"_s, u".png"_s});
    multiple(system, u"下列文件扩展名中，表示声音文件的有（　）。"_s, u"BD"_s,
             {u".doc"_s, u".wav"_s, u".exe"_s, u".mp3"_s});
    multiple(office, u"下列属于Excel常用函数的有（　）。"_s, u"ABD"_s,
             {u"SUM"_s, u"AVERAGE"_s, u"PRINT"_s, u"MAX"_s, u"WORD"_s});
    multiple(office, u"在Word的“字体”对话框中可以设置的有（　）。"_s, u"ABD"_s,
             {u"字号"_s, u"字体颜色"_s, u"纸张大小"_s, u"下划线"_s});
    multiple(network, u"计算机网络的主要功能有（　）。"_s, u"ABC"_s,
             {u"数据通信"_s, u"资源共享"_s, u"分布式处理"_s, u"清除所有病毒"_s});
    multiple(network, u"下列属于因特网提供的服务有（　）。"_s, u"ACD"_s,
             {u"电子邮件"_s, u"更换计算机硬件"_s, u"文件传输"_s, u"万维网浏览"_s});
    multiple(network, u"下列属于网络传输介质的有（　）。"_s, u"ACD"_s,
             {u"双绞线"_s, u"鼠标"_s, u"光纤"_s, u"同轴电缆"_s, u"键盘"_s});
    // 256 exceeds the 0 to 255 range of an IPv4 part, and 1.2.3 has only three parts, so only A, C
    // and E qualify.
    multiple(network, u"下列IP地址中，格式正确的IPv4地址有（　）。"_s, u"ACE"_s,
             {u"192.168.1.1"_s, u"256.1.1.1"_s, u"10.0.0.8"_s, u"1.2.3"_s, u"202.96.128.86"_s});
    multiple(safety, u"计算机病毒的特征有（　）。"_s, u"ABCE"_s,
             {u"传染性"_s, u"潜伏性"_s, u"破坏性"_s, u"免疫性"_s, u"隐蔽性"_s});
    multiple(safety, u"预防计算机病毒的正确做法有（　）。"_s, u"BCD"_s,
             {u"随意运行来历不明的程序"_s, u"安装杀毒软件并及时更新"_s, u"不打开陌生邮件的附件"_s,
              u"定期备份重要数据"_s});
    multiple(safety, u"下列上网行为中，正确的有（　）。"_s, u"BCD"_s,
             {u"把账号密码告诉网友"_s, u"不向陌生网友透露家庭住址"_s, u"不轻信网上中奖信息"_s,
              u"合理安排上网时间"_s});

    // 是非题
    judge(basics, u"计算机关机后，内存（RAM）中的数据会丢失。"_s, true);
    // true stores key Y and false stores N.
    judge(basics, u"硬盘属于内存储器。"_s, false);
    judge(basics, u"键盘和鼠标都是输入设备。"_s, true);
    judge(basics, u"操作系统是计算机中最基本的系统软件。"_s, true);
    judge(basics, u"CPU的中文名称是中央处理器。"_s, true);
    judge(numbers, u"1 KB等于1000字节。"_s, false);
    judge(numbers, u"二进制数只有0和1两个数码。"_s, true);
    judge(numbers, u"十六进制数使用0～9和A～F共16个数码。"_s, true);
    judge(system, u"在Windows中，放入回收站的文件可以还原。"_s, true);
    judge(system, u"在Windows中，按Shift+Delete删除的文件会放入回收站。"_s, false);
    judge(system, u"在Windows中，文件名中可以包含字符“?”。"_s, false);
    judge(system, u"在Windows中，同一个文件夹里可以有两个名称完全相同的文件。"_s, false);
    judge(office, u"在Excel中，公式“=SUM(A1:A3)”计算的是A1、A2、A3三个单元格的和。"_s, true);
    judge(office, u"Word文档只能保存为.docx格式。"_s, false);
    judge(office, u"在Excel中，一个工作簿可以包含多个工作表。"_s, true);
    judge(network, u"因特网上的所有信息都是真实可靠的。"_s, false);
    judge(network, u"电子邮件只能发送文字，不能添加附件。"_s, false);
    judge(network, u"局域网的覆盖范围比广域网大。"_s, false);
    judge(safety, u"计算机病毒只能通过U盘传播。"_s, false);
    judge(safety, u"防火墙可以在一定程度上阻止来自网络的非法访问。"_s, true);
    judge(safety, u"为了方便记忆，所有账号都应使用同一个简单的密码。"_s, false);
    judge(safety, u"未经许可复制、传播他人的正版软件属于侵权行为。"_s, true);

    // 填空题: answers a candidate types one way only, so marking is fair
    blank(basics, u"中央处理器的英文缩写是____。"_s, u"CPU"_s);
    // Fill-in keys are compared as typed, so each answer is written in a single form.
    blank(basics, u"只读存储器的英文缩写是____。"_s, u"ROM"_s);
    blank(basics, u"随机存取存储器的英文缩写是____。"_s, u"RAM"_s);
    blank(basics, u"计算机硬件由运算器、控制器、存储器、输入设备和____五大部分组成。"_s,
          u"输出设备"_s);
    blank(basics, u"计算机能直接识别和执行的是____语言。"_s, u"机器"_s);
    blank(numbers, u"1 KB等于____字节。"_s, u"1024"_s);
    blank(numbers, u"1个字节由____个二进制位组成。"_s, u"8"_s);
    // 1101 is 8 + 4 + 1 = 13.
    blank(numbers, u"二进制数1101转换成十进制数是____。"_s, u"13"_s);
    blank(numbers, u"十进制数8转换成二进制数是____。"_s, u"1000"_s);
    // 20 = 16 + 4, which is binary 10100.
    blank(numbers, u"十进制数20转换成二进制数是____。"_s, u"10100"_s);
    // Hex F is the last digit, 15.
    blank(numbers, u"十六进制数F转换成十进制数是____。"_s, u"15"_s);
    blank(system, u"在Windows中，被删除的文件通常暂时存放在____中。"_s, u"回收站"_s);
    blank(system, u"在Windows中，用于临时存放复制或剪切内容的区域叫____。"_s, u"剪贴板"_s);
    blank(office, u"在Excel中，求平均值的函数名是____。"_s, u"AVERAGE"_s);
    blank(office, u"在Excel中，行与列交叉形成的格子叫做____。"_s, u"单元格"_s);
    blank(office, u"在Excel中输入公式时，必须先输入的符号是____。"_s, u"="_s);
    blank(network, u"万维网的英文缩写是____。"_s, u"WWW"_s);
    blank(network, u"因特网使用的基本通信协议是____。"_s, u"TCP/IP"_s);
    blank(network, u"电子邮件地址中，用户名和邮件服务器域名之间用符号____分隔。"_s, u"@"_s);
    blank(network, u"IPv4地址由____位二进制数组成。"_s, u"32"_s);
    blank(network, u"代表中国的顶级域名是“.____”。"_s, u"cn"_s);
    blank(network, u"用来打开和浏览网页的软件叫做____。"_s, u"浏览器"_s);
    blank(safety, u"计算机病毒是一种人为编写的、具有破坏性的计算机____。"_s, u"程序"_s);

    // Returned in call order: single-choice, then multiple-choice, true/false and fill-in, each
    // group ordered by chapter.
    return list;
}

} // namespace korv::bank
