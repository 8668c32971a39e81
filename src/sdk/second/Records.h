/*
 * Holds the values in two read-only records, each filled through a nested Builder. A builder owns
 * one record, its chained setters overwrite that record's fields, and Build returns a copy, so the
 * same builder can go on to make further records without touching those already built. Nothing is
 * checked or parsed: Build works with no setter called, and setting a field twice keeps the last
 * value.
 */
#pragma once
// The second publisher's order and role records with their builders. Every field is
// text (amounts and levels too); a field never set is the empty string. Built
// records do not change.
#include <string>

namespace Tarvo::Api {

// One payment order.
class TVOrder {
public:
    // Defined after the class, because it holds a whole TVOrder and that needs a complete type; as
    // a nested class it may write the private fields.
    class Builder;
    // The getters return references into the record, so the record has to stay alive while one is
    // in use; a reference taken from the temporary that Build() returns does not last.
    const std::string& Amount() const { return m_amount; }
    const std::string& OrderId() const { return m_orderId; }
    const std::string& OrderName() const { return m_orderName; }
    const std::string& ServerId() const { return m_serverId; }
    const std::string& ServerName() const { return m_serverName; }
    const std::string& ProductId() const { return m_productId; }
    const std::string& ProductName() const { return m_productName; }
    const std::string& OrderExt() const { return m_orderExt; }
    const std::string& RoleId() const { return m_roleId; }
    const std::string& RoleName() const { return m_roleName; }
    const std::string& NotifyUrl() const { return m_notifyUrl; }

private:
    std::string m_amount, m_orderId, m_orderName, m_serverId, m_serverName, m_productId, m_productName,
        m_orderExt, m_roleId, m_roleName, m_notifyUrl;
};

class TVOrder::Builder {
public:
    // Setters take their text by value, so a caller can move a string in, and return the builder
    // for chains such as SetAmount("6").SetOrderId("A1").Build().
    Builder& SetAmount(std::string v) { return Set(m_order.m_amount, std::move(v)); }
    Builder& SetOrderId(std::string v) { return Set(m_order.m_orderId, std::move(v)); }
    Builder& SetOrderName(std::string v) { return Set(m_order.m_orderName, std::move(v)); }
    Builder& SetServerId(std::string v) { return Set(m_order.m_serverId, std::move(v)); }
    Builder& SetServerName(std::string v) { return Set(m_order.m_serverName, std::move(v)); }
    Builder& SetProductId(std::string v) { return Set(m_order.m_productId, std::move(v)); }
    Builder& SetProductName(std::string v) { return Set(m_order.m_productName, std::move(v)); }
    Builder& SetRoleId(std::string v) { return Set(m_order.m_roleId, std::move(v)); }
    Builder& SetRoleName(std::string v) { return Set(m_order.m_roleName, std::move(v)); }
    Builder& SetNotifyUrl(std::string v) { return Set(m_order.m_notifyUrl, std::move(v)); }
    Builder& SetOrderExt(std::string v) { return Set(m_order.m_orderExt, std::move(v)); }
    // A copy of every value set so far.
    TVOrder Build() const { return m_order; }

private:
    // Returning the builder itself, not a copy, makes a chain of setters fill one and the same
    // m_order.
    Builder& Set(std::string& field, std::string value) {
        field = std::move(value);
        return *this;
    }
    TVOrder m_order;
};

// The role's data for the publisher.
class UserInfo {
public:
    class Builder;
    // The reporting occasions.
    static constexpr const char* CreateRole = "createrole";
    // No field of the record holds one of these, so a built UserInfo does not say which occasion
    // it is for.
    static constexpr const char* EnterGame = "enter";
    static constexpr const char* RoleUp = "roleup";

    const std::string& RoleId() const { return m_roleId; }
    const std::string& RoleName() const { return m_roleName; }
    const std::string& RoleLevel() const { return m_roleLevel; }
    const std::string& VipLevel() const { return m_vipLevel; }
    const std::string& ServerId() const { return m_serverId; }
    const std::string& ServerName() const { return m_serverName; }
    const std::string& ExtraExt() const { return m_extraExt; }

private:
    std::string m_roleId, m_roleName, m_roleLevel, m_vipLevel, m_serverId, m_serverName, m_extraExt;
};

// Works as TVOrder::Builder does; levels are text, so a caller with the number 12 passes "12".
class UserInfo::Builder {
public:
    Builder& SetRoleId(std::string v) { return Set(m_info.m_roleId, std::move(v)); }
    Builder& SetRoleName(std::string v) { return Set(m_info.m_roleName, std::move(v)); }
    Builder& SetRoleLevel(std::string v) { return Set(m_info.m_roleLevel, std::move(v)); }
    Builder& SetVipLevel(std::string v) { return Set(m_info.m_vipLevel, std::move(v)); }
    Builder& SetServerId(std::string v) { return Set(m_info.m_serverId, std::move(v)); }
    Builder& SetServerName(std::string v) { return Set(m_info.m_serverName, std::move(v)); }
    Builder& SetExtraExt(std::string v) { return Set(m_info.m_extraExt, std::move(v)); }
    UserInfo Build() const { return m_info; }

private:
    Builder& Set(std::string& field, std::string value) {
        field = std::move(value);
        return *this;
    }
    UserInfo m_info;
};

}  // namespace Tarvo::Api
