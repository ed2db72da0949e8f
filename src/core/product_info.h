#pragma once

#include <QString>

namespace kav {

// The product's identity texts, fixed for the life of the process.
struct ProductInfo {
    QString productSite;
    QString productPhone;
    QString productCompany;
    QString productCompanyBrand;
    QString productBrand;
    QString productVersion;
};

// The one set of identity texts (initProductInfo of the splash and main window).
const ProductInfo& productInfo();

}  // namespace kav
