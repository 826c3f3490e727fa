// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// What tarnwick-calc prints and the settings files it reads, shared by the
// tests that run the program from the build tree and from an install.
namespace tarnwick::test {

// The results box after "&Calculate Statistics" under the default schedule,
// one "\n" for each CR LF and one to end the output.
inline const QByteArray displayA // 1000 units bought at 5, sold at 6
    = "Amount risked                      £5065\n"
      "Break even unit price          £5.105\n"
      "Lower re-purchase              £5.891\n"
      "Amount lost to fees             £105\n"
      "   ptm levy                            £0\n"
      "   Commission                     £80\n"
      "      On purchase                 £40\n"
      "      On sale                         £40\n"
      "   Stamp duty                      £25\n"
      "Amount recovered             £5960\n"
      "Profit margin                      18%\n"
      "Net profit on sale              £895\n";

inline const QByteArray displayDollar // 1000 at 5, sold at 6, default schedule in "$"
    = "Amount risked                      $5065\n"
      "Break even unit price          $5.105\n"
      "Lower re-purchase              $5.891\n"
      "Amount lost to fees             $105\n"
      "   ptm levy                            $0\n"
      "   Commission                     $80\n"
      "      On purchase                 $40\n"
      "      On sale                         $40\n"
      "   Stamp duty                      $25\n"
      "Amount recovered             $5960\n"
      "Profit margin                      18%\n"
      "Net profit on sale              $895\n";

// Settings files as the desktop program writes them: Windows-1252, CR LF.
inline const QByteArray defaultFile = "1.00\r\n11.99\r\n39.99\r\n0.5\r\n25\r\n12\r\n"
                                      "1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n\xA3\r\n"
                                      "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
inline const QByteArray flatFile = "1.00\r\n11.99\r\n39.99\r\n0.5\r\n25\r\n12\r\n"
                                   "0\r\n0\r\n0\r\n1\r\n1\r\n1\r\n\xA3\r\n"
                                   "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
inline const QByteArray dollarFile = "1.00\r\n11.99\r\n39.99\r\n0.5\r\n25\r\n12\r\n"
                                     "1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n$\r\n"
                                     "50\r\n2\r\n3\r\n\r\n\r\n\r\n\r\n\r\n";

} // namespace tarnwick::test
