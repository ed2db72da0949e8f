/*
 * Holds the built-in layout of a 付款单 voucher as XML text and hands it to callers as bytes. The
 * text is compiled in, so fetching it reads no file and has no failure path. The layout is neither
 * parsed nor filled here: bracketed names such as [fymc] leave exactly as written, for the code
 * that renders the page to resolve. Renaming one therefore needs the same change wherever its
 * value is supplied.
 */
#include "accounts/forms/payment_voucher_design.h"

namespace kav {

// Returns the same bytes on each call. QByteArrayLiteral keeps them in static storage, so a call
// copies no text; a caller that modifies its QByteArray detaches to its own copy first.
QByteArray paymentVoucherDesign()
{
    // The XML declaration must come first, so the text starts right after the opening parenthesis.
    // The widths fit exactly: 210 less two margins of 10 leaves 190, which is the 40 label plus
    // twelve digit columns of 12.5. By their captions, 1234.50 puts 1 in [qian], 2 in [bai], 3 in
    // [shi], 4 in [yuan], 5 in [jiao] and 0 in [fen]. A column's caption at y 18 and its digit
    // cell at y 24 have to move together.
    return QByteArrayLiteral(R"xml(<?xml version="1.0" encoding="UTF-8"?>
<kavreport version="1" title="付款单">
  <page width="210" height="148" left="10" top="10" right="10" bottom="10" font="WenQuanYi Micro Hei" fontSize="10"/>
  <band type="reportTitle" name="Voucher" height="74">
    <text x="0" y="0" width="190" height="8" fontSize="13" bold="true" align="center" wrap="false">[bTitle]</text>
    <text x="0" y="9" width="190" height="7" wrap="false">开票日期：[Date]</text>
    <text x="0" y="18" width="40" height="14" bold="true" align="center" frame="all">金额</text>
    <text x="40" y="18" width="12.5" height="6" align="center" frame="all">十</text>
    <text x="40" y="24" width="12.5" height="8" bold="true" align="center" frame="all">[shiyi]</text>
    <text x="52.5" y="18" width="12.5" height="6" align="center" frame="all">亿</text>
    <text x="52.5" y="24" width="12.5" height="8" bold="true" align="center" frame="all">[yi]</text>
    <text x="65" y="18" width="12.5" height="6" align="center" frame="all">千</text>
    <text x="65" y="24" width="12.5" height="8" bold="true" align="center" frame="all">[qianwan]</text>
    <text x="77.5" y="18" width="12.5" height="6" align="center" frame="all">百</text>
    <text x="77.5" y="24" width="12.5" height="8" bold="true" align="center" frame="all">[baiwan]</text>
    <text x="90" y="18" width="12.5" height="6" align="center" frame="all">十</text>
    <text x="90" y="24" width="12.5" height="8" bold="true" align="center" frame="all">[shiwan]</text>
    <text x="102.5" y="18" width="12.5" height="6" align="center" frame="all">万</text>
    <text x="102.5" y="24" width="12.5" height="8" bold="true" align="center" frame="all">[wan]</text>
    <text x="115" y="18" width="12.5" height="6" align="center" frame="all">千</text>
    <text x="115" y="24" width="12.5" height="8" bold="true" align="center" frame="all">[qian]</text>
    <text x="127.5" y="18" width="12.5" height="6" align="center" frame="all">百</text>
    <text x="127.5" y="24" width="12.5" height="8" bold="true" align="center" frame="all">[bai]</text>
    <text x="140" y="18" width="12.5" height="6" align="center" frame="all">十</text>
    <text x="140" y="24" width="12.5" height="8" bold="true" align="center" frame="all">[shi]</text>
    <text x="152.5" y="18" width="12.5" height="6" align="center" frame="all">元</text>
    <text x="152.5" y="24" width="12.5" height="8" bold="true" align="center" frame="all">[yuan]</text>
    <text x="165" y="18" width="12.5" height="6" align="center" frame="all">角</text>
    <text x="165" y="24" width="12.5" height="8" bold="true" align="center" frame="all">[jiao]</text>
    <text x="177.5" y="18" width="12.5" height="6" align="center" frame="all">分</text>
    <text x="177.5" y="24" width="12.5" height="8" bold="true" align="center" frame="all">[fen]</text>
    <text x="0" y="32" width="40" height="8" align="center" frame="all">费用名称</text>
    <text x="40" y="32" width="150" height="8" frame="all" wrap="false">[fymc]</text>
    <text x="0" y="40" width="40" height="8" align="center" frame="all">付款账户</text>
    <text x="40" y="40" width="150" height="8" frame="all" wrap="false">[fkfs]</text>
    <text x="0" y="48" width="20" height="8" align="center" frame="all">人民币</text>
    <text x="20" y="48" width="20" height="8" align="center" frame="all">(大写)</text>
    <text x="40" y="48" width="150" height="8" frame="all" wrap="false">[sf]</text>
    <text x="0" y="56" width="40" height="8" align="center" frame="all">附加说明</text>
    <text x="40" y="56" width="150" height="8" frame="all" wrap="false">[pnote]</text>
    <text x="0" y="66" width="95" height="6" wrap="false">经办人：[uname]</text>
    <text x="95" y="66" width="95" height="6" wrap="false">操作员：[aname]</text>
  </band>
</kavreport>
)xml");
}

} // namespace kav
