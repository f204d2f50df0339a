# Tests of the host link. The pipe tests run the real relay of this build in
# a private runtime folder per test.
sheetpull_test(hostlink_encoding_test
  SOURCES variantstream_test.cpp message_test.cpp
  DEPS sp_hostlink)
sheetpull_test(hostlink_pipe_test PIPES
  SOURCES pipeclient_test.cpp hostconnection_test.cpp
  DEPS sp_hostlink)

sheetpull_fuzz_target(decodemessage_fuzz DEPS sp_hostlink)
