# Makes contents.html and index.html of the help from its pages' <title>,
# <meta name="section"> and <meta name="keywords">:
#   cmake -DPAGES_DIR=<help folder> -DOUT_DIR=<folder> -P MakeContents.cmake
# Contents: the pages grouped by section in the order below (a section not
# listed comes last under its own name), by title within a section.
# Index: every keyword and every title, alphabetically, with their pages.
cmake_minimum_required(VERSION 3.21)
set(sections "Getting started" "Main window and menus" "Clients" "Cases" "Payments and posting"
    "Agencies and scheduling" "Disqualifications" "Code tables" "Reference tables" "Notices and documents"
    "Reports" "Administration" "Start-up and sign-in" "Utilities" "Upgrading the database" "Other programs")

# CMake lists split at ";", which HTML entities contain
set(semi "@SEMICOLON@")

file(GLOB pages RELATIVE ${PAGES_DIR} ${PAGES_DIR}/*.html)
list(REMOVE_ITEM pages contents.html index.html)
list(SORT pages)

# fields apart by a tab, which sorts before every character of a text
set(entries)      # "<lower title>\t<section>\t<page>\t<title>"
set(index_items)  # "<lower term>\t<term>\t<lower title>\t<page>\t<title>"
set(other_sections)
foreach(page IN LISTS pages)
  file(READ ${PAGES_DIR}/${page} html)
  string(REPLACE ";" "${semi}" html "${html}")
  string(REGEX MATCH "<title>([^<]*)</title>" _ "${html}")
  string(REGEX REPLACE " - Corvane Help$" "" title "${CMAKE_MATCH_1}")
  string(STRIP "${title}" title)
  if(title STREQUAL "")
    set(title "${page}")
  endif()
  set(section "Other topics")
  if(html MATCHES "<meta name=\"section\" content=\"([^\"]*)\"")
    set(section "${CMAKE_MATCH_1}")
  endif()
  if(NOT section IN_LIST sections AND NOT section IN_LIST other_sections)
    list(APPEND other_sections "${section}")
  endif()
  string(TOLOWER "${title}" lower_title)
  list(APPEND entries "${lower_title}\t${section}\t${page}\t${title}")

  set(terms "${title}")
  if(html MATCHES "<meta name=\"keywords\" content=\"([^\"]*)\"")
    string(REPLACE "," ";" keywords "${CMAKE_MATCH_1}")
    foreach(k IN LISTS keywords)
      string(STRIP "${k}" k)
      if(NOT k STREQUAL "")
        list(APPEND terms "${k}")
      endif()
    endforeach()
  endif()
  set(seen)
  foreach(term IN LISTS terms)
    string(TOLOWER "${term}" lower)
    if(NOT lower IN_LIST seen)
      list(APPEND seen "${lower}")
      list(APPEND index_items "${lower}\t${term}\t${lower_title}\t${page}\t${title}")
    endif()
  endforeach()
endforeach()
list(SORT entries)
list(SORT index_items)

set(head "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n")
set(nav "<link rel=\"stylesheet\" href=\"help.css\">\n</head>\n<body>\n<p class=\"nav\"><a href=\"contents.html\">Contents</a> | <a href=\"index.html\">Index</a></p>\n")

set(out "${head}<title>Contents - Corvane Help</title>\n${nav}<h1>Contents</h1>\n")
string(APPEND out "<p>Corvane keeps the clients of an office that carries out court-ordered alternative sentences, "
  "their cases, the community work they do at agencies, and their fees and restitution. "
  "New to the program? Start with the pages under Getting started, first of all "
  "<a href=\"task-first-installation.html\">First installation and the first administrator</a>.</p>\n")
foreach(section IN LISTS sections other_sections)
  set(items "")
  foreach(e IN LISTS entries)
    string(REPLACE "\t" ";" f "${e}")
    list(GET f 1 s)
    if(s STREQUAL section)
      list(GET f 2 page)
      list(GET f 3 title)
      string(APPEND items "<li><a href=\"${page}\">${title}</a></li>\n")
    endif()
  endforeach()
  if(NOT items STREQUAL "")
    string(APPEND out "<h2>${section}</h2>\n<ul>\n${items}</ul>\n")
  endif()
endforeach()
string(APPEND out "</body>\n</html>\n")
string(REPLACE "${semi}" ";" out "${out}")
file(WRITE ${OUT_DIR}/contents.html.new "${out}")

set(out "${head}<title>Index - Corvane Help</title>\n${nav}<h1>Index</h1>\n<ul class=\"index\">\n")
set(current "")
set(line "")
foreach(e IN LISTS index_items)
  string(REPLACE "\t" ";" f "${e}")
  list(GET f 0 lower)
  list(GET f 1 term)
  list(GET f 3 page)
  list(GET f 4 title)
  if(NOT lower STREQUAL current)
    if(NOT line STREQUAL "")
      string(APPEND out "${line}</li>\n")
    endif()
    set(current "${lower}")
    set(line "<li>${term}: <a href=\"${page}\">${title}</a>")
  else()
    string(APPEND line ", <a href=\"${page}\">${title}</a>")
  endif()
endforeach()
if(NOT line STREQUAL "")
  string(APPEND out "${line}</li>\n")
endif()
string(APPEND out "</ul>\n</body>\n</html>\n")
string(REPLACE "${semi}" ";" out "${out}")
file(WRITE ${OUT_DIR}/index.html.new "${out}")

# rewritten only when changed, so what depends on them is not remade
foreach(name contents.html index.html)
  file(COPY_FILE ${OUT_DIR}/${name}.new ${OUT_DIR}/${name} ONLY_IF_DIFFERENT)
  file(REMOVE ${OUT_DIR}/${name}.new)
endforeach()
