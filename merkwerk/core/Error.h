#pragma once

#include <QString>
#include <stdexcept>

namespace mw {

// The error numbers the program reports, as the error report shows them.
inline constexpr int kErrInvalidCall = 5;
inline constexpr int kErrOverflow = 6;
inline constexpr int kErrFileNotFound = 53; // what starting a missing program raises
inline constexpr int kErrFileAccess = 75;
inline constexpr int kErrResourceNotFound = 326; // a text id the table does not know
inline constexpr int kErrInvalidValue = 380;
inline constexpr int kErrUpdateWithoutEdit = 3020;
inline constexpr int kErrNoCurrentRecord = 3021;
inline constexpr int kErrWrongPassword = 3031;
inline constexpr int kErrFieldTooSmall = 3163;
inline constexpr int kErrUnknownType = 3259;
inline constexpr int kErrItemNotFound = 3265;
inline constexpr int kErrNullNotAllowed = 3314;
inline constexpr int kErrFileLocked = 3356;
inline constexpr int kErrNotOpen = 3420;

// A failed step: the number and description the error report shows.
class Error : public std::runtime_error {
public:
    Error(int number, const QString& description)
        : std::runtime_error(description.toStdString()), number_(number),
          description_(description) {}

    int number() const { return number_; }
    const QString& description() const { return description_; }

private:
    int number_;
    QString description_;
};

} // namespace mw
