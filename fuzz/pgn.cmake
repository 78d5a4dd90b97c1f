# The PGN readers' fuzz targets: any bytes into the importer of game text, and any bytes as a PGN
# file into the scan. Included from fuzz/CMakeLists.txt in a clang build whose code is compiled
# with -fsanitize=fuzzer-no-link,address,undefined; the targets link the fuzzer's main. Seed
# inputs are in fuzz/corpus/pgn_import and fuzz/corpus/pgn_scan.
foreach(target pgn_import_fuzz pgn_scan_fuzz)
  add_executable(zrk_${target} ${CMAKE_CURRENT_LIST_DIR}/${target}.cpp)
  target_include_directories(zrk_${target} PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(zrk_${target} PRIVATE zrk_pgn)
  target_link_options(zrk_${target} PRIVATE -fsanitize=fuzzer,address,undefined)
endforeach()
