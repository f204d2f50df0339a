// The rules store file with one entry (rule grid "abc", the key of no sheets)
// byte for byte, as docs/formats/map-csv.md shows it: the table tests and
// the store tests check the writer against it.
#pragma once

namespace sp {

inline constexpr char kOneEntryStoreText[] =
    "\"@@FILE VERSION@@\",\"251\"\r\n"
    "\"@@TABLEDEF START@@\"\r\n"
    "\"DATA=Blob,0,\"\"DATA\"\",\"\"\"\",10,Data,\"\"\"\"\"\r\n"
    "\"HASH=String,50,\"\"HASH\"\",\"\"\"\",50,Data,\"\"\"\"\"\r\n"
    "\"@@INDEXDEF START@@\"\r\n"
    "\"@@INDEXDEF END@@\"\r\n"
    "\"@@TABLEDEF END@@\"\r\n"
    "\"DATA\",\"HASH\",\r\n"
    "\"A)V8\",\"D41D8CD98F00B204E9800998ECF8427E\",\r\n";

}  // namespace sp
