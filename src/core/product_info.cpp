/*
 * Builds the identity texts once, on the first call, and hands every caller a reference to that
 * same constant object.
 */
#include "core/product_info.h"

namespace kav {

const ProductInfo& productInfo()
{
    static const ProductInfo info{
        QStringLiteral("https://kavrend.example"),
        QStringLiteral("400-000-0000"),
        QStringLiteral("卡夫软件工作室"),
        QStringLiteral("Tovenli软件"),
        QStringLiteral("Tovenli"),
        QStringLiteral("V1.0"),
    };
    return info;
}

}  // namespace kav
