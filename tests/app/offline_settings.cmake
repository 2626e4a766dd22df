# Gives a run of the real binary a data folder whose settings switch the network time off, so that no
# test run asks a web site outside this machine for the time. Usage: cmake -DDATA_DIR=<dir> -P this file.
if(NOT DATA_DIR)
  message(FATAL_ERROR "DATA_DIR is not set")
endif()
file(MAKE_DIRECTORY "${DATA_DIR}")
file(WRITE "${DATA_DIR}/settings.json" "{\n  \"NetworkTime.PublicSiteUrl\": \"\",\n  \"NetworkTime.ServerInfoUrl\": \"\"\n}\n")
