/* Including this header would insert one bare identifier, nothing else. */
x
