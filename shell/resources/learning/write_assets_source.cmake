# cmake -DTEMPLATE=<.S.in> -DOUTPUT=<.S> -Dlearning_dir=<folder> -Dpodcast_session=<file>
#       -P write_assets_source.cmake
# Writes the assembly source that compiles the learning assets in, headed by the SHA-256 of every
# asset: the compiler cache hashes the source's text, not the files `.incbin` reads, so a changed
# asset must change the text.
configure_file(${TEMPLATE} ${OUTPUT}.body @ONLY)
file(GLOB files ${learning_dir}/*.flac ${learning_dir}/*.mp3 ${learning_dir}/pictures/*)
list(SORT files)
list(APPEND files ${podcast_session})
set(digests "")
foreach(asset IN LISTS files)
  file(SHA256 ${asset} digest)
  string(APPEND digests "/* ${digest} */\n")
endforeach()
file(READ ${OUTPUT}.body body)
file(WRITE ${OUTPUT} "${digests}${body}")
file(REMOVE ${OUTPUT}.body)
