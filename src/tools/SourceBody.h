#pragma once
// The text builders of the developer tools' generators: each turns a name and a list of
// member texts into one declaration: a C++ data class (ClassBody), a Go struct (GoBody)
// or a proto3 message (ProtoBufBody). A builder is made for one declaration and dropped
// after writing it. The class and struct builders write one file each; the message
// builder puts its text into the run's message set (ProtoBufBody::Result), where a text
// already present is not added again.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/OrderedMap.h"
#include "platform/base/Result.h"

// The fields and member text operations the three builders share.
class SourceBody {
public:
    virtual ~SourceBody() = default;

    std::string topTag;  // optional first line
    std::string use;     // text before the declaration head
    std::string name;    // declaration name and file name
    std::string div;     // base class of a C++ class; unused by Go and proto3
    std::vector<std::string> attributes;
    std::vector<std::string> funcs;
    bool isSerializable = false;  // C++ class only

    // The declaration text: form 0 (class, struct or message) or 1 (an enumeration head).
    [[nodiscard]] std::string CreateBase(int type, const std::string& addtoend) const;

    static std::string TurnLine() { return "\n"; }
    static std::string AddTab() { return "    "; }
    static std::string TurnLineAndAddTab() { return "\n    "; }
    // The text without its last character; the empty text stays empty.
    static std::string RemoveEmptyLine(const std::string& text);
    std::string AddBody(const std::vector<std::string>& bodys, const std::string& tab0,
                        const std::string& tab1, const std::string& tab2, const std::string& tab3) const;
    static std::string AddBody(const std::string& body, const std::string& tab0, const std::string& tab1,
                               const std::string& tab2, const std::string& tab3);
    static std::string GetFunction(const std::string& func, const std::string& body);
    std::string GetFunction(const std::string& func, const std::vector<std::string>& bodys) const;
    static std::string GetArributeFunction(const std::string& func, const std::string& getStr,
                                           const std::string& setStr);
    static std::string AddArributeBody(const std::vector<std::string>& bodys, const std::string& tab0,
                                       const std::string& tab1, const std::string& tab2,
                                       const std::string& tab3);

protected:
    virtual std::string Head() const = 0;
    virtual std::string Member(const std::string& attribute, size_t index) const;
    virtual std::string Close() const { return "}"; }
};

// A C++ data class: written as <name>.h, UTF-8 with a byte order mark.
class ClassBody : public SourceBody {
public:
    // Writes the class into `path` (created when missing); with `namespace1`, the file holds
    // the class inside that namespace (TextTool::AddNameSpace rules), and when isSerializable
    // is set the class is marked serializable (TextTool::AddSerializable rules).
    [[nodiscard]] farsail::Result<void> CreateClass(const std::filesystem::path& path,
                                                    const std::string& addtoend,
                                                    const std::string& namespace1) const;
    [[nodiscard]] farsail::Result<void> CreateEnmu(const std::filesystem::path& path,
                                                   const std::string& addtoend,
                                                   const std::string& namespace1) const;
    static std::string GetStr(const std::string& text) { return "get{" + text + "}"; }

protected:
    std::string Head() const override;
    std::string Close() const override { return "};"; }

private:
    [[nodiscard]] farsail::Result<void> Write(int type, const std::filesystem::path& path,
                                              const std::string& addtoend,
                                              const std::string& namespace1) const;
};

// A Go struct: written as <name>.go, UTF-8 with a byte order mark.
class GoBody : public SourceBody {
public:
    [[nodiscard]] farsail::Result<void> CreateClass(const std::filesystem::path& path,
                                                    const std::string& addtoend,
                                                    const std::string& namespace1) const;
    [[nodiscard]] farsail::Result<void> CreateEnmu(const std::filesystem::path& path,
                                                   const std::string& addtoend,
                                                   const std::string& namespace1) const;

protected:
    std::string Head() const override { return "type " + name + " struct"; }
};

// A proto3 message: its members numbered from 1; the text goes into the message set.
class ProtoBufBody : public SourceBody {
public:
    // The run's message set: finished message text -> "", in the order of collection.
    static inline farsail::OrderedMap<std::string, std::string> Result;

    void CreateClass(const std::filesystem::path& path, const std::string& addtoend,
                     const std::string& namespace1) const;
    void CreateEnmu(const std::filesystem::path& path, const std::string& addtoend,
                    const std::string& namespace1) const;

protected:
    std::string Head() const override { return "message " + name; }
    std::string Member(const std::string& attribute, size_t index) const override;
    std::string Close() const override { return "}\n"; }
};

// The closing line of every generated declaration.
inline constexpr const char* kGeneratedEnd = "//=====代码自动生成请勿修改======";
