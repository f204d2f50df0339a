sheetpull_test(import_articles_tests
  SOURCES articletable_test.cpp
  DEPS sp_import_articles)
