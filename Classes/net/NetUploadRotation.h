#pragma once
// The rotation of the worker's uploads: at most one record per run, every
// pending record in turn. The sent set remembers the records sent in the
// current round; it empties once it covers every pending record.
#include <map>

class NetUploadRotation {
public:
    NetUploadRotation() = delete;

    // records: walked in order; keyOf(record) -> Key; isPending(record);
    // send(record) posts it. Returns whether a record was sent.
    template <class Records, class Key, class KeyOf, class IsPending, class Send>
    static bool run(Records& records, std::map<Key, int>& sent, KeyOf keyOf, IsPending isPending, Send send) {
        size_t pending = 0;
        bool sentOne = false;
        for (auto& record : records) {
            const Key key = keyOf(record);
            if (!isPending(record)) {
                sent.erase(key);
                continue;
            }
            ++pending;
            if (!sentOne && sent.find(key) == sent.end()) {
                send(record);
                sent[key] = 1;
                sentOne = true;
            }
        }
        if (!sent.empty() && sent.size() >= pending) sent.clear();
        return sentOne;
    }
};
