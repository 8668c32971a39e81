#pragma once
// Where the translation front-ends of StringTool find their dictionaries.
//
// The table manager builds the dictionaries (program texts, table cells with
// their id redirections, template, guide and activity texts) and answers for
// them through this interface; a dictionary that is not built yet reads as
// absent (Built() false), which is different from built but empty. The
// provider is asked at every translation call, so a table manager that is
// dropped and rebuilt is seen at once. Main thread only.
#include <functional>
#include <string>
#include <string_view>

namespace farsail {

enum class TranslationDictionary {
    Game,       // program texts, keyed by the simplified-Chinese text
    Config,     // table text cells, keyed by translation id
    RepeatIds,  // translation id -> translation id
    Prefab,     // interface-template texts
    Guide,      // forced-guide texts
    Active,     // activity texts
};

class TranslationSource {
public:
    virtual ~TranslationSource() = default;
    virtual bool Built(TranslationDictionary dictionary) const = 0;
    // The value of `key`, or nullptr when the dictionary is not built or lacks the key.
    virtual const std::string* Find(TranslationDictionary dictionary, std::string_view key) const = 0;
};

using TranslationSourceProvider = std::function<const TranslationSource*()>;

// Installs the provider (the table manager does this once); an empty provider
// means no dictionary is built.
void SetTranslationSourceProvider(TranslationSourceProvider provider);
// The current source, or nullptr.
const TranslationSource* CurrentTranslationSource();

}  // namespace farsail
