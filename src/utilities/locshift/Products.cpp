/*
 * Holds the fixed table of products that the frames and settings are built from, and finds an
 * entry by its id.
 */
#include "utilities/locshift/Products.h"

namespace locshift {

const std::vector<Product>& Products()
{
    // Built once on the first call and kept until the program ends, so references to its entries
    // may be stored.
    static const std::vector<Product> products = {
        {ProductId::Brevane, "BV", "BV_USERS.MDB", "fraBV", "Brevane/Sarnel ", "Brevane/Sarnel settings updated.", true},
        {ProductId::Corvane, "CV", "CV_USERS.MDB", "frmCVSQL", "Corvane ", "Corvane update complete", true},
        {ProductId::Pellith, "EX", "EX.MDB", "fraEX", "Pellith", "Pellith update complete", false},
        {ProductId::Taviel, "TVL", "TVL_USERS.MDB", "fraTVL", "Taviel ", "Taviel update complete", true},
        {ProductId::Quenmar, "KX", "VTSYS.MDB", "fraKX", "Quenmar ", "Quenmar update complete", true},
        {ProductId::Dellmor, "DL", "DL_USERS.MDB", "fraDL", "Dellmor ", "Dellmor update complete", true},
    };
    return products;
}

const Product& ProductOf(ProductId id)
{
    for (const Product& p : Products())
        if (p.id == id)
            return p;
    // Each id in the enum has an entry above; one added without an entry would get Brevane's.
    return Products().front();
}

} // namespace locshift
