#pragma once

#include "core/Error.h"

#include <exception>

namespace plenko {

// Making a bookmark, or turning one back into a location, failed.
class BookmarkError : public Error {
public:
    enum class Kind { couldNotCreate, couldNotResolve };

    static BookmarkError couldNotCreate(QString path, std::exception_ptr underlying)
    {
        return BookmarkError(Kind::couldNotCreate, std::move(path), std::move(underlying));
    }
    static BookmarkError couldNotResolve(std::exception_ptr underlying)
    {
        return BookmarkError(Kind::couldNotResolve, QString(), std::move(underlying));
    }

    QString description() const override;
    // The platform error's own detail.
    QString technicalDetail() const override;

    Kind kind;
    QString path; // the plain path, with couldNotCreate
    std::exception_ptr underlying; // the platform's error

private:
    BookmarkError(Kind kind, QString path, std::exception_ptr underlying)
        : kind(kind)
        , path(std::move(path))
        , underlying(std::move(underlying))
    {
    }
};

} // namespace plenko
