#pragma once
// The prizes of one egg answer ("prizes" of the egg record), read strictly,
// and the one grant that credits them: kind 0 coins, 1 premium currency, 2
// "num" items of template "id" (a template the game does not know gives
// nothing); the other kinds credit nothing here. A member of the wrong kind
// or a negative count refuses the whole list; the grant bounds the amounts
// and the number of items.
#include <string>
#include <vector>

#include "engine/JsonDocument.h"
#include "data/Unpack_Grant.h"

class EggPrizes {
public:
    enum Kind { Coins = 0, Premium = 1, Goods = 2, Stamina = 4 };

    struct Prize {
        int type = 0;
        int id = 0;
        int num = 0;
    };

    // The list as read (null: no list).
    static EggPrizes read(const engine::JsonValue* list);

    bool refused() const { return !refusal_.empty(); }
    const std::string& refusal() const { return refusal_; }
    const std::vector<Prize>& prizes() const { return prizes_; }
    bool empty() const { return prizes_.empty(); }

    Game_Unpack::GrantOrder grantOrder() const;
    // The picture of a prize in the strip (a frame name without ".png");
    // empty when it shows none.
    static std::string iconOf(const Prize& prize);
    // The item name the analytics get; empty when it is not reported.
    static std::string analyticsName(const Prize& prize);

private:
    std::string refusal_;
    std::vector<Prize> prizes_;
};
