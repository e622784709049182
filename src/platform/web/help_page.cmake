# SPDX-License-Identifier: GPL-2.0-or-later
# Writes the page's help.html from the help files the program shows (Alt+H):
#   cmake -DDATA=folder -DOUT=file -P help_page.cmake
file(GLOB pages ${DATA}/RIR-*.HLP)
list(SORT pages COMPARE NATURAL)
set(html "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n")
string(APPEND html "<title>ZADIRIZ help pages</title>\n<style>body{background:#000;color:#bbb;font:14px/1.3 monospace;margin:10px}h1{font:18px system-ui,sans-serif;color:#eee}pre{border-top:1px solid #333;padding-top:8px}</style>\n")
string(APPEND html "</head><body>\n<h1>ZADIRIZ help pages (Alt+H in the program)</h1>\n")
foreach(page ${pages})
  file(READ ${page} text)
  string(REPLACE "\r" "" text "${text}")
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(APPEND html "<pre>${text}</pre>\n")
endforeach()
string(APPEND html "</body></html>\n")
file(WRITE ${OUT} "${html}")
