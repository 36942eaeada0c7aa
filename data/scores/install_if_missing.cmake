# SPDX-FileCopyrightText: 2026 The Marvolan developers
# SPDX-License-Identifier: MIT
# Writes the default score table SOURCE to DEST with DOS line ends, but only
# when DEST does not exist yet: a player's scores are never replaced.
if(NOT EXISTS "${DEST}")
  file(READ "${SOURCE}" table)
  string(REPLACE "\r" "" table "${table}")
  string(REPLACE "\n" "\r\n" table "${table}")
  get_filename_component(dir "${DEST}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(WRITE "${DEST}" "${table}")
  message(STATUS "Default score table written to ${DEST}")
endif()
