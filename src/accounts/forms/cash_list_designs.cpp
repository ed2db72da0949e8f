/*
 * Holds three report designs as XML text compiled into the program, one function for each, in the
 * form a preview takes as its `builtInDesign`. Each design has a title band, a column header, a
 * masterData band bound to a data set, a summary band with the sums and a page footer. The
 * functions take no input and share no state. What ties them to their callers is the data-set name
 * and the field names inside the text, which must match the rows handed to the preview.
 */
#include "accounts/forms/cash_list_designs.h"

namespace kav {

// The page is 210 wide with margins of 10 at the left and right, so the bands have 190 to fill.
// The columns tile that width: the third starts at 22.2 + 26.3 = 48.5, and the last starts at
// 169.8 and ends at 169.8 + 20.2 = 190. Widening a column means moving every column to its right,
// in the header and the masterData band alike.
QByteArray pendingCashListDesign()
{
    // The XML declaration must be the very first characters, so the text starts right behind the
    // opening parenthesis; a line break there would make the XML malformed. The raw string lets
    // the quotes stand unescaped. In the SUM expression the angle brackets are written as
    // entities, because a bare opening one would be read as the start of a tag. The declaration
    // promises UTF-8, so the Chinese captions have to be compiled as UTF-8 bytes.
    return QByteArrayLiteral(R"xml(<?xml version="1.0" encoding="UTF-8"?>
<kavreport version="1" title="待审核现金银行明细表">
  <page width="210" height="297" left="10" top="10" right="10" bottom="10" font="WenQuanYi Micro Hei" fontSize="9"/>
  <variables>
    <variable name="date1"></variable>
    <variable name="date2"></variable>
  </variables>
  <band type="reportTitle" name="ReportTitle1" height="15">
    <text x="0" y="0" width="190" height="8" fontSize="13" bold="true" align="center" wrap="false">待审核现金银行明细表</text>
    <text x="0" y="9" width="117.8" height="5" wrap="false">统计日期：[date1] 至 [date2]</text>
    <text x="117.8" y="9" width="72.2" height="5" align="right" wrap="false">打印日期：[Date] [Time]</text>
  </band>
  <band type="columnHeader" name="ColumnHeader1" height="7">
    <text x="0" y="0" width="22.2" height="7" bold="true" align="center" frame="all">日期</text>
    <text x="22.2" y="0" width="26.3" height="7" bold="true" align="center" frame="all">单据号</text>
    <text x="48.5" y="0" width="20.2" height="7" bold="true" align="center" frame="all">单据类型</text>
    <text x="68.7" y="0" width="36.4" height="7" bold="true" align="center" frame="all">备注</text>
    <text x="105.1" y="0" width="20.2" height="7" bold="true" align="center" frame="all">金额</text>
    <text x="125.3" y="0" width="14.1" height="7" bold="true" align="center" frame="all">经办人</text>
    <text x="139.5" y="0" width="30.3" height="7" bold="true" align="center" frame="all">往来单位</text>
    <text x="169.8" y="0" width="20.2" height="7" bold="true" align="center" frame="all">账户名称</text>
  </band>
  <band type="masterData" name="MasterData1" height="6" dataset="xjyhdsh">
    <text x="0" y="0" width="22.2" height="6" frame="all" wrap="false">[xjyhdsh."xj_rq"]</text>
    <text x="22.2" y="0" width="26.3" height="6" frame="all" wrap="false">[xjyhdsh."gl_djh"]</text>
    <text x="48.5" y="0" width="20.2" height="6" frame="all" wrap="false">[xjyhdsh."xj_dlx"]</text>
    <text x="68.7" y="0" width="36.4" height="6" frame="all" wrap="false">[xjyhdsh."xj_note"]</text>
    <text x="105.1" y="0" width="20.2" height="6" align="right" format="fixed:2" frame="all" wrap="false">[xjyhdsh."xj_je"]</text>
    <text x="125.3" y="0" width="14.1" height="6" frame="all" wrap="false">[xjyhdsh."u_name"]</text>
    <text x="139.5" y="0" width="30.3" height="6" frame="all" wrap="false">[xjyhdsh."ghs_name"]</text>
    <text x="169.8" y="0" width="20.2" height="6" frame="all" wrap="false">[xjyhdsh."xj_kmmc"]</text>
  </band>
  <band type="summary" name="Summary1" height="6">
    <text x="0" y="0" width="105.1" height="6" bold="true" align="right" wrap="false">金额合计：</text>
    <text x="105.1" y="0" width="20.2" height="6" align="right" frame="all" format="fixed:2" wrap="false">[SUM(&lt;xjyhdsh."xj_je"&gt;)]</text>
  </band>
  <band type="pageFooter" name="PageFooter1" height="6">
    <text x="0" y="1" width="190" height="5" fontSize="8" align="center" wrap="false">第[Page#]页</text>
  </band>
</kavreport>)xml");
}

// Has no column for the person handling the entry, but ends with the cumulative balance xj_ljje.
// Only xj_je is totalled in the summary band: a cumulative figure already contains the rows before
// it, so amounts of 100 and 50 with balances of 100 and 150 total 150, while adding the balances
// would give 250.
QByteArray cashDetailListDesign()
{
    // The summary label is 100.9 wide because the amount column starts at x = 100.9; the total
    // then stands right below its column, in a box of the same width, 19.8. Changing a column to
    // the left of the amount means changing the label's width and the total's x too.
    return QByteArrayLiteral(R"xml(<?xml version="1.0" encoding="UTF-8"?>
<kavreport version="1" title="现金银行明细表">
  <page width="210" height="297" left="10" top="10" right="10" bottom="10" font="WenQuanYi Micro Hei" fontSize="9"/>
  <variables>
    <variable name="date1"></variable>
    <variable name="date2"></variable>
  </variables>
  <band type="reportTitle" name="ReportTitle1" height="15">
    <text x="0" y="0" width="190" height="8" fontSize="13" bold="true" align="center" wrap="false">现金银行明细表</text>
    <text x="0" y="9" width="117.8" height="5" wrap="false">统计日期：[date1] 至 [date2]</text>
    <text x="117.8" y="9" width="72.2" height="5" align="right" wrap="false">打印日期：[Date] [Time]</text>
  </band>
  <band type="columnHeader" name="ColumnHeader1" height="7">
    <text x="0" y="0" width="21.8" height="7" bold="true" align="center" frame="all">日期</text>
    <text x="21.8" y="0" width="25.7" height="7" bold="true" align="center" frame="all">单据号</text>
    <text x="47.5" y="0" width="19.8" height="7" bold="true" align="center" frame="all">单据类型</text>
    <text x="67.3" y="0" width="33.6" height="7" bold="true" align="center" frame="all">备注</text>
    <text x="100.9" y="0" width="19.8" height="7" bold="true" align="center" frame="all">发生金额</text>
    <text x="120.7" y="0" width="29.7" height="7" bold="true" align="center" frame="all">往来单位</text>
    <text x="150.4" y="0" width="19.8" height="7" bold="true" align="center" frame="all">账户名称</text>
    <text x="170.2" y="0" width="19.8" height="7" bold="true" align="center" frame="all">累计余额</text>
  </band>
  <band type="masterData" name="MasterData1" height="6" dataset="xjyhmxb">
    <text x="0" y="0" width="21.8" height="6" frame="all" wrap="false">[xjyhmxb."xj_rq"]</text>
    <text x="21.8" y="0" width="25.7" height="6" frame="all" wrap="false">[xjyhmxb."gl_djh"]</text>
    <text x="47.5" y="0" width="19.8" height="6" frame="all" wrap="false">[xjyhmxb."xj_dlx"]</text>
    <text x="67.3" y="0" width="33.6" height="6" frame="all" wrap="false">[xjyhmxb."xj_note"]</text>
    <text x="100.9" y="0" width="19.8" height="6" align="right" format="fixed:2" frame="all" wrap="false">[xjyhmxb."xj_je"]</text>
    <text x="120.7" y="0" width="29.7" height="6" frame="all" wrap="false">[xjyhmxb."ghs_name"]</text>
    <text x="150.4" y="0" width="19.8" height="6" frame="all" wrap="false">[xjyhmxb."xj_kmmc"]</text>
    <text x="170.2" y="0" width="19.8" height="6" align="right" format="fixed:2" frame="all" wrap="false">[xjyhmxb."xj_ljje"]</text>
  </band>
  <band type="summary" name="Summary1" height="6">
    <text x="0" y="0" width="100.9" height="6" bold="true" align="right" wrap="false">金额合计：</text>
    <text x="100.9" y="0" width="19.8" height="6" align="right" frame="all" format="fixed:2" wrap="false">[SUM(&lt;xjyhmxb."xj_je"&gt;)]</text>
  </band>
  <band type="pageFooter" name="PageFooter1" height="6">
    <text x="0" y="1" width="190" height="5" fontSize="8" align="center" wrap="false">第[Page#]页</text>
  </band>
</kavreport>)xml");
}

// Three columns fill the width: 81.4 + 54.3 + 54.3 = 190. Here both figures are totalled, the
// cumulative one too, since the rows stand for different accounts and their balances do not
// contain one another.
QByteArray cashSummaryListDesign()
{
    // Unlike the two designs above, this one declares no date1 and date2 and its title band shows
    // only the print date, so a period passed to it does not appear on the paper.
    return QByteArrayLiteral(R"xml(<?xml version="1.0" encoding="UTF-8"?>
<kavreport version="1" title="现金及银行存款">
  <page width="210" height="297" left="10" top="10" right="10" bottom="10" font="WenQuanYi Micro Hei" fontSize="9"/>
  <band type="reportTitle" name="ReportTitle1" height="15">
    <text x="0" y="0" width="190" height="8" fontSize="13" bold="true" align="center" wrap="false">现金及银行存款</text>
    <text x="117.8" y="9" width="72.2" height="5" align="right" wrap="false">打印日期：[Date] [Time]</text>
  </band>
  <band type="columnHeader" name="ColumnHeader1" height="7">
    <text x="0" y="0" width="81.4" height="7" bold="true" align="center" frame="all">账户名称</text>
    <text x="81.4" y="0" width="54.3" height="7" bold="true" align="center" frame="all">发生金额</text>
    <text x="135.7" y="0" width="54.3" height="7" bold="true" align="center" frame="all">累计余额</text>
  </band>
  <band type="masterData" name="MasterData1" height="6" dataset="xjyhhzb">
    <text x="0" y="0" width="81.4" height="6" frame="all" wrap="false">[xjyhhzb."xj_kmmc"]</text>
    <text x="81.4" y="0" width="54.3" height="6" align="right" format="fixed:2" frame="all" wrap="false">[xjyhhzb."sfje"]</text>
    <text x="135.7" y="0" width="54.3" height="6" align="right" format="fixed:2" frame="all" wrap="false">[xjyhhzb."ljje"]</text>
  </band>
  <band type="summary" name="Summary1" height="6">
    <text x="0" y="0" width="81.4" height="6" bold="true" align="right" wrap="false">金额合计：</text>
    <text x="81.4" y="0" width="54.3" height="6" align="right" frame="all" format="fixed:2" wrap="false">[SUM(&lt;xjyhhzb."sfje"&gt;)]</text>
    <text x="135.7" y="0" width="54.3" height="6" align="right" frame="all" format="fixed:2" wrap="false">[SUM(&lt;xjyhhzb."ljje"&gt;)]</text>
  </band>
  <band type="pageFooter" name="PageFooter1" height="6">
    <text x="0" y="1" width="190" height="5" fontSize="8" align="center" wrap="false">第[Page#]页</text>
  </band>
</kavreport>)xml");
}

} // namespace kav
