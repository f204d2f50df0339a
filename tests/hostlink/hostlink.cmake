# Tests of the host link. The pipe tests run the real relay of this build in
# a private runtime folder per test.
sheetpull_test(hostlink_encoding_test
  SOURCES variant_stream_test.cpp message_test.cpp
  DEPS sp_hostlink)
sheetpull_test(hostlink_pipe_test PIPES
  SOURCES pipe_client_test.cpp host_connection_test.cpp
  DEPS sp_hostlink)

sheetpull_fuzz_target(decode_message_fuzz DEPS sp_hostlink)
