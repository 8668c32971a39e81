#pragma once
// Freeing replaced parts of the data tree off the frame thread.
//
// A server reply can replace a node or collection holding tens of thousands of records;
// freeing them one by one costs a good part of what reading them cost. A part that
// nothing else holds any more is handed to one worker thread, which frees the parts in
// the order they arrived; a part still held elsewhere only loses this hold. Tree records
// are plain values (numbers, text, child parts), so freeing them touches nothing but
// their memory and is safe on any thread. The worker starts with the first hand-over and
// frees what is left when the program ends.
#include <memory>

namespace farsail {

struct TreeRelease {
    // Releases `part`: on the worker when this was its last hold, at once otherwise. Any thread.
    static void Drop(std::shared_ptr<void> part);
    // Returns once every part handed over before the call is freed.
    static void Flush();
};

}  // namespace farsail
