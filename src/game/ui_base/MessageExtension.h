#pragma once
// The game's toast: every short message goes through here, into toast group 0.

#include <string>

namespace ashgrave::MessageExtension {

// With localizationKey the message is a dictionary key and its text is shown. Without a toast
// component the text goes to the log instead.
void ShowTitleMessage(const std::string& message, bool localizationKey);

}  // namespace ashgrave::MessageExtension
