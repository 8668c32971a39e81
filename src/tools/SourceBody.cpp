#include "tools/SourceBody.h"

#include "platform/base/FileUtil.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/Utf16.h"
#include "util/GameTools.h"
#include "util/TextTool.h"

std::string SourceBody::CreateBase(int type, const std::string& addtoend) const {
    std::string head;
    if (!topTag.empty()) {
        head += topTag + "\n";
    }
    head += use;
    head += type == 1 ? "enum class " + name : Head();
    std::string members;
    for (size_t i = 0; i < attributes.size(); ++i) {
        members += Member(attributes[i], i);
    }
    std::string functions;
    for (const std::string& f : funcs) {
        functions += "    " + f + "\n";
    }
    functions = RemoveEmptyLine(functions);
    return head + "{" + "\n" + members + functions + addtoend + "\n" + Close();
}

std::string SourceBody::Member(const std::string& attribute, size_t) const {
    return "    " + attribute + "\n";
}

std::string SourceBody::RemoveEmptyLine(const std::string& text) {
    return text.empty() ? text : text.substr(0, text.size() - 1);
}

std::string SourceBody::AddBody(const std::vector<std::string>& bodys, const std::string& tab0,
                                const std::string& tab1, const std::string& tab2,
                                const std::string& tab3) const {
    const std::string tab = tab0 + tab1 + tab2 + tab3;
    std::string out = "{\n" + tab;
    for (const std::string& body : bodys) {
        out += tab + body + "\n" + tab;
    }
    return out + Close();
}

std::string SourceBody::AddBody(const std::string& body, const std::string& tab0, const std::string& tab1,
                                const std::string& tab2, const std::string& tab3) {
    return "{\n" + body + "\n" + tab0 + tab1 + tab2 + tab3 + "}";
}

std::string SourceBody::GetFunction(const std::string& func, const std::string& body) {
    return func + "{\n" + body + "\n    }";
}

std::string SourceBody::GetFunction(const std::string& func, const std::vector<std::string>& bodys) const {
    return func + AddBody(bodys, "    ", "", "", "");
}

std::string SourceBody::GetArributeFunction(const std::string& func, const std::string& getStr,
                                            const std::string& setStr) {
    std::string out = func + "{\n    ";
    if (!getStr.empty()) {
        out += "    get" + getStr + "\n    ";
    }
    if (!setStr.empty()) {
        out += "      set" + setStr + "\n    ";
    }
    return out + "}";
}

std::string SourceBody::AddArributeBody(const std::vector<std::string>& bodys, const std::string& tab0,
                                        const std::string& tab1, const std::string& tab2,
                                        const std::string& tab3) {
    const std::string tab = tab0 + tab1 + tab2 + tab3;
    std::string out = "{\n" + tab;
    for (const std::string& body : bodys) {
        out += tab + body + "\n" + tab;
    }
    return out + "  }";
}

// ---- C++ class

std::string ClassBody::Head() const {
    return "struct " + name + (div.empty() ? std::string() : " : public " + div);
}

farsail::Result<void> ClassBody::Write(int type, const std::filesystem::path& path,
                                       const std::string& addtoend, const std::string& namespace1) const {
    const std::string file = (path / (name + ".h")).string();
    if (namespace1.empty() && !isSerializable) {
        return GameTools::WriteByUTF8(file, CreateBase(type, addtoend));
    }
    // The file as written (GameTools::WriteByUTF8) and then rewritten by TextTool::AddNameSpace
    // and TextTool::AddSerializable, made in memory and written once.
    const std::string className =
        name.substr(0, name.find('.'));  // as the rewrites read it from the file name
    std::string text = farsail::utf16::ToUtf8(farsail::utf16::FromUtf8(CreateBase(type, addtoend))) + "\n";
    if (!namespace1.empty()) {
        text = TextTool::AddNameSpaceText(TextTool::TextLines(text), className, namespace1);
    }
    if (isSerializable) {
        text = TextTool::AddSerializableText(TextTool::TextLines(text), className);
    }
    return farsail::WriteFileAtomic(file, text);
}

farsail::Result<void> ClassBody::CreateClass(const std::filesystem::path& path, const std::string& addtoend,
                                             const std::string& namespace1) const {
    return Write(0, path, addtoend, namespace1);
}

farsail::Result<void> ClassBody::CreateEnmu(const std::filesystem::path& path, const std::string& addtoend,
                                            const std::string& namespace1) const {
    return Write(1, path, addtoend, namespace1);
}

// ---- Go struct

farsail::Result<void> GoBody::CreateClass(const std::filesystem::path& path, const std::string& addtoend,
                                          const std::string&) const {
    return GameTools::WriteByUTF8((path / (name + ".go")).string(), CreateBase(0, addtoend));
}

farsail::Result<void> GoBody::CreateEnmu(const std::filesystem::path& path, const std::string& addtoend,
                                         const std::string&) const {
    return GameTools::WriteByUTF8((path / (name + ".go")).string(), CreateBase(1, addtoend));
}

// ---- proto3 message

std::string ProtoBufBody::Member(const std::string& attribute, size_t index) const {
    return "    " + attribute + " = " + farsail::Format(static_cast<std::int64_t>(index + 1)) + ";\n";
}

void ProtoBufBody::CreateClass(const std::filesystem::path&, const std::string& addtoend,
                               const std::string&) const {
    Result.emplace(CreateBase(0, addtoend), std::string());
}

void ProtoBufBody::CreateEnmu(const std::filesystem::path&, const std::string& addtoend,
                              const std::string&) const {
    Result.emplace(CreateBase(1, addtoend), std::string());
}
