#pragma once
// Where the backend is and how long to wait for it: "Settings/settings.backend" (YAML; keys are
// the member names). The access token is a secret: the content ships without one; a build for
// release gives it in this file, a developer's machine in the environment variable
// TOLVAR_BACKEND_TOKEN (which wins). It is never logged and only ever sent to the base address,
// which must be https (plain http only to 127.0.0.1, for tests on this machine).
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "framework/helpers/data_error.h"
#include "framework/helpers/fields.h"

namespace Tolvar::Api {

struct BackendSettings {
    std::string basement;                // the base address; empty: no backend
    std::string token;                   // 21 letters and digits; empty: none
    int32_t timeoutMilliseconds = 5000;  // a whole request
    int32_t connectTimeoutMilliseconds = 3000;
    int32_t maxBytes = 64 * 1024;  // a longer answer is refused

    static constexpr const char* filePath = "Settings/settings.backend";
    static constexpr const char* tokenVariable = "TOLVAR_BACKEND_TOKEN";

    static constexpr auto Fields() {
        return std::tuple{
            MakeField("basement", &BackendSettings::basement), MakeField("token", &BackendSettings::token),
            MakeField("timeoutMilliseconds", &BackendSettings::timeoutMilliseconds),
            MakeField("connectTimeoutMilliseconds", &BackendSettings::connectTimeoutMilliseconds),
            MakeField("maxBytes", &BackendSettings::maxBytes)};
    }

    // Why `address` cannot be the base address (empty when it can): https://host[:port][/path]
    // or http://127.0.0.1[:port][/path]; no user, query or fragment; host, port and path of
    // plain characters only, so nothing appended can move the request to another host.
    static std::string BaseAddressProblem(std::string_view address) {
        std::string_view rest;
        bool loopbackOnly = false;
        if (address.substr(0, 8) == "https://") {
            rest = address.substr(8);
        } else if (address.substr(0, 7) == "http://") {
            rest = address.substr(7);
            loopbackOnly = true;
        } else {
            return "must start with https:// (plain http only to 127.0.0.1)";
        }
        const size_t slash = rest.find('/');
        const std::string_view authority = rest.substr(0, slash);
        const std::string_view path =
            slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
        const size_t colon = authority.find(':');
        const std::string_view host = authority.substr(0, colon);
        const std::string_view port =
            colon == std::string_view::npos ? std::string_view{} : authority.substr(colon + 1);
        if (host.empty())
            return "has no host";
        for (char c : host)
            if (!(IsAlnum(c) || c == '.' || c == '-'))
                return "the host may hold letters, digits, '.' and '-' only";
        if (colon != std::string_view::npos && (port.empty() || port.size() > 5))
            return "the port must be a number";
        for (char c : port)
            if (c < '0' || c > '9')
                return "the port must be a number";
        if (loopbackOnly && host != "127.0.0.1")
            return "plain http is only for 127.0.0.1; use https://";
        for (char c : path)
            if (!(IsAlnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~'))
                return "the path may hold letters, digits, '/', '.', '-', '_' and '~' only (no query or "
                       "fragment)";
        return {};
    }

    static std::string TokenProblem(std::string_view token) {
        if (token.empty())
            return {};
        if (token.size() != 21)
            return "must be 21 letters and digits (it has " + std::to_string(token.size()) + " characters)";
        for (char c : token)
            if (!IsAlnum(c))
                return "must be 21 letters and digits";
        return {};
    }

    void Check(std::string_view source) const {
        const std::string file(source);
        if (!basement.empty())
            if (const std::string why = BaseAddressProblem(basement); !why.empty())
                throw DataError(file, "basement", why);
        if (const std::string why = TokenProblem(token); !why.empty())
            throw DataError(file, "token", why);  // the token itself is never in a message
        if (timeoutMilliseconds < 100 || timeoutMilliseconds > 60000)
            throw DataError(file, "timeoutMilliseconds", "must be from 100 to 60000");
        if (connectTimeoutMilliseconds < 100 || connectTimeoutMilliseconds > timeoutMilliseconds)
            throw DataError(file, "connectTimeoutMilliseconds", "must be from 100 to timeoutMilliseconds");
        if (maxBytes < 1024 || maxBytes > 16 * 1024 * 1024)
            throw DataError(file, "maxBytes", "must be from 1024 to 16777216");
    }

private:
    static bool IsAlnum(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    }
};

}  // namespace Tolvar::Api
