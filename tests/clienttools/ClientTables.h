#pragma once
// The tables of a client's records: every table the transfer, the combine
// and the link check touch, the transfer's own rows in the first of them.
#include <cstddef>
#include <span>

namespace clienttoolstest {

inline constexpr const char* kTables[] = {"Clients",
                                          "Client Criminal History",
                                          "Clients/Skills Cross Reference",
                                          "Blacklist",
                                          "Cases",
                                          "Case Notice Dates",
                                          "Payments Received",
                                          "Restitution Orders",
                                          "Restitution Received",
                                          "Work Schedules",
                                          "Work Schedule Line Items",
                                          "Mail Merge Notices",
                                          "CV_Lock_Queue"};

// The tables whose rows a transfer writes at the office.
inline constexpr std::span<const char* const> kWritten = std::span(kTables).first(11);

} // namespace clienttoolstest
