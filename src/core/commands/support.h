// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarnwick {

class Desktop;

// Pellory Systems' support: the web page and the e-mail address behind the
// About dialog's two links.
QString supportAddress();
QString supportEmail();

// Hand the support page, or "mailto:" and the support address, to the
// desktop. Whether a browser or mail program answers is not looked at.
void opensupport(Desktop &desktop);
void openemail(Desktop &desktop);

} // namespace tarnwick
