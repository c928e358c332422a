/**
 * A fixture for the Java parser, compared with pygments' Java lexer.
 * See http://example.org/java for nothing in particular.
 */
package fixtures;

import java.util.List;

// Line comment with "quotes" and 'apostrophes'.
public class Fixture {
    private static final String GREETING = "Hello, \"world\" // not a comment";
    private static final char QUOTE = '\'';
    private static final char LETTER = 'a';

    /* A block comment
       over three lines
       ends here. */
    @Override
    public String toString() {
        return GREETING + QUOTE + LETTER; // the text
    }

    public int count(List<String> items) {
        int total = 0;
        for (String item : items) {
            total += item.length() + "/* not a comment */".length();
        }
        return total;
    }
}
