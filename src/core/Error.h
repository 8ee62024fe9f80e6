#pragma once

#include <QString>

#include <exception>
#include <string>

namespace plenko {

// Base of every error the system reports; description() is the readable text shown to the user.
class Error : public std::exception {
public:
    virtual QString description() const = 0;
    // What a log needs beyond the readable text (an errno, a path); empty when the text says it all.
    virtual QString technicalDetail() const { return {}; }

    const char* what() const noexcept override
    {
        if (whatCache.empty()) {
            try {
                whatCache = description().toStdString();
            } catch (...) {
                return "plenko::Error";
            }
        }
        return whatCache.c_str();
    }

private:
    mutable std::string whatCache;
};

// The readable text of any exception: our own description, or what() for a foreign one.
QString describe(const std::exception_ptr& error);
// The readable text followed by the technical detail, for the log.
QString describeForLog(const std::exception_ptr& error);

} // namespace plenko
