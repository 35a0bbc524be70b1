/*
 * Turns one element of a list reply into an offer through a table that pairs member names with the
 * fields they fill.
 */
#include "shop/MySteryGood.h"

#include "shop/ReplyFields.h"

MySteryGood MySteryGood::read(const engine::JsonValue& element) {
    MySteryGood g;
    struct Field {
        const char* key;
        int* value;
    };
    const Field fields[] = {{"discount", &g.discount},     {"discountprice", &g.discountprice},
                            {"price", &g.price},           {"pricetype", &g.pricetype},
                            {"productid", &g.productid},   {"productnum", &g.productnum},
                            {"producttype", &g.producttype}, {"status", &g.status}};
    // Each field's initial value is its own fallback, copied before readInt writes.
    for (const Field& f : fields) ReplyFields::readInt(element, f.key, *f.value, f.value);
    return g;
}
