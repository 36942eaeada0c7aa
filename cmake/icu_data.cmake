# SPDX-FileCopyrightText: 2026 The Marvolan developers
# SPDX-License-Identifier: MIT
# ICU's data cut to what the pack tool's text handling uses (Latin-ASCII and
# NFKC), as a C file to link into a program that has no ICU data of its own:
# marvolan_icu_data(DAT DIR) makes DIR/icudt72_dat.c from ICU's DAT.
function(marvolan_icu_data dat dir)
  add_custom_command(
    OUTPUT ${dir}/icudt72_dat.c
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${dir}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}/source ${dir}/items/translit
    COMMAND sh -c "$0 Latin-ASCII > $1" $<TARGET_FILE:marvolan-icu-rules> ${dir}/source/root.txt
    COMMAND genrb -q -s ${dir}/source -d ${dir}/items/translit root.txt
    COMMAND icupkg -x nfkc.nrm -d ${dir}/items ${dat}
    COMMAND sh -c "printf 'translit/root.res\\nnfkc.nrm\\n' > $0" ${dir}/items.txt
    COMMAND icupkg -tl -s ${dir}/items -a ${dir}/items.txt new ${dir}/icudt72l.dat
    # Named as ICU's entry point, icudt72_dat; the items inside keep their names.
    COMMAND ${CMAKE_COMMAND} -E copy ${dir}/icudt72l.dat ${dir}/icudt72.dat
    COMMAND genccode -q -d ${dir} ${dir}/icudt72.dat
    DEPENDS marvolan-icu-rules ${dat}
    COMMENT "ICU's data for the pack tool: Latin-ASCII and NFKC only"
    VERBATIM)
endfunction()
